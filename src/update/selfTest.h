#pragma once

#include <QUrl>
#include <QWidget>

class MenuBar;
class QLabel;
class QPushButton;
struct Services;

// The Self Test window: the running version and the button that starts the update check.
// It deletes itself when closed, which happens as soon as the Update window has opened.
class selfTest : public QWidget
{
    Q_OBJECT
public:
    // updateServer: scheme, host and port of the server the Update window asks.
    selfTest(Services &services, MenuBar &menuBar1, const QUrl &updateServer, QWidget *parent = nullptr);

    // Opens the modal Update window over this window's parent.
    void PushButton1_Action();

    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *PushButton1 = nullptr;

private:
    Services &m_services;
    MenuBar &m_menuBar1;
    QUrl m_updateServer;
};
