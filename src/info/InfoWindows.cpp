#include "info/InfoWindows.h"

#include "info/AboutBox.h"
#include "info/Help.h"
#include "info/HelpPrinter.h"

InfoWindows::InfoWindows(Services &services, CommandRouter &router, MenuBar &menuBar1, QList<MenuSpec> menuBar2,
                         QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_router(router)
    , m_menuBar1(menuBar1)
    , m_menuBar2Table(std::move(menuBar2))
{
}

InfoWindows::~InfoWindows()
{
    // Top-level windows have no parent to take them along.
    delete m_help;
    delete m_aboutBox;
}

Help &InfoWindows::help()
{
    if (!m_help) {
        if (!m_menuBar2)
            m_menuBar2 = new MenuBar(m_menuBar2Table, m_router, this);
        m_help = new Help(m_services, *m_menuBar2, m_router);
        connect(m_help, &Help::printHelpRequested, this, [this] { printHelp(m_help); });
    }
    return *m_help;
}

Help *InfoWindows::existingHelp() const
{
    return m_help;
}

void InfoWindows::showHelp()
{
    bringToFront(help());
}

AboutBox &InfoWindows::aboutBox()
{
    if (!m_aboutBox)
        m_aboutBox = new AboutBox(m_services, m_menuBar1);
    return *m_aboutBox;
}

AboutBox *InfoWindows::existingAboutBox() const
{
    return m_aboutBox;
}

void InfoWindows::showAbout()
{
    bringToFront(aboutBox());
}

void InfoWindows::printHelp(QWidget *dialogParent)
{
    HelpPrinter printer(
        m_services, [this]() -> Help & { return help(); }, [this] { closeHelp(); });
    printer.print(dialogParent);
}

void InfoWindows::bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

void InfoWindows::closeHelp()
{
    if (m_help)
        m_help->close();
}
