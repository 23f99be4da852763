#pragma once

#include "widgets/MenuBar.h"
#include "widgets/SingleWindow.h"

#include <QObject>

class AboutBox;
class CommandRouter;
class Help;
class QWidget;
struct Services;

// The Help window and the About box, each made on first use and at most one of each, and
// the printing of the help text that both "Print Help..." and the Help window's "Print Help" run.
class InfoWindows : public QObject
{
    Q_OBJECT
public:
    // menuBar2 is the table of the Help window's bar, built when the first Help window is made
    // and shared by every later one.
    InfoWindows(Services &services, CommandRouter &router, MenuBar &menuBar1, QList<MenuSpec> menuBar2,
                QObject *parent = nullptr);
    ~InfoWindows() override;

    // The Help window, made (emphasis applied, not yet shown) when there is none.
    Help &help();
    Help *existingHelp() const;
    // "Show": the Help window in front, made if needed; an open one keeps its scroll position.
    void showHelp();

    AboutBox &aboutBox();
    AboutBox *existingAboutBox() const;
    // "About...": the About box in front, made if needed.
    void showAbout();

    // "Print Help..." and "Print Help": prints the help text and closes the Help window.
    void printHelp(QWidget *dialogParent = nullptr);

    // Null until the first Help window is made.
    MenuBar *menuBar2() const { return m_menuBar2; }

private:
    Help *makeHelp();
    void closeHelp();

    Services &m_services;
    CommandRouter &m_router;
    QList<MenuSpec> m_menuBar2Table;
    MenuBar *m_menuBar2 = nullptr;
    SingleWindow<Help> m_help;
    SingleWindow<AboutBox> m_aboutBox;
};
