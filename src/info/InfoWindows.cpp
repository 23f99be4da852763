/*
 * Holds at most one Help window and one About box through SingleWindow holders, which are fed by
 * the factories set in the constructor, and runs help printing against them.
 */
#include "info/InfoWindows.h"

#include "info/AboutBox.h"
#include "info/Help.h"
#include "info/HelpPrinter.h"

InfoWindows::InfoWindows(Services &services, CommandRouter &router, MenuBar &menuBar1, QList<MenuSpec> menuBar2,
                         QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_router(router)
    , m_menuBar2Table(std::move(menuBar2))
    , m_help([this] { return makeHelp(); })
    , m_aboutBox([this, &menuBar1] { return new AboutBox(m_services, menuBar1); })
{
}

InfoWindows::~InfoWindows() = default;

Help &InfoWindows::help()
{
    return m_help.get();
}

Help *InfoWindows::existingHelp() const
{
    return m_help.existing();
}

void InfoWindows::showHelp()
{
    m_help.showInFront();
}

AboutBox &InfoWindows::aboutBox()
{
    return m_aboutBox.get();
}

AboutBox *InfoWindows::existingAboutBox() const
{
    return m_aboutBox.existing();
}

void InfoWindows::showAbout()
{
    m_aboutBox.showInFront();
}

Help *InfoWindows::makeHelp()
{
    // Built once and owned by this object, so it outlives each Help window, which deletes itself
    // when it closes.
    if (!m_menuBar2)
        m_menuBar2 = new MenuBar(m_menuBar2Table, m_router, this);
    auto *help = new Help(m_services, *m_menuBar2, m_router);
    // Capturing help makes that window the parent of the printer dialog.
    connect(help, &Help::printHelpRequested, this, [this, help] { printHelp(help); });
    return help;
}

void InfoWindows::printHelp(QWidget *dialogParent)
{
    // help() may make a Help window just to print from it; closeHelp() then closes whichever Help
    // window exists.
    HelpPrinter printer(
        m_services, [this]() -> Help & { return help(); }, [this] { closeHelp(); });
    printer.print(dialogParent);
}

void InfoWindows::closeHelp()
{
    if (Help *help = existingHelp())
        help->close();
}
