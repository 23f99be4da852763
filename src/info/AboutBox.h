#pragma once

#include <QWidget>

class MenuBar;
class QLabel;
class QPushButton;
struct Services;

// The About box: product name, version, credits, and buttons that write to the author and
// open the web site. It shows no bar of its own; MenuBar1's shortcuts work while it is in front.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    AboutBox(Services &services, MenuBar &menuBar1, QWidget *parent = nullptr);

    // Shows the long version text of this build.
    void StaticText4_Open();
    // "Email Author": a new message to the author in the user's mail program.
    void PushButton1_Action();
    // "Visit Web Site": the maker's web site in the user's browser.
    void PushButton2_Action();

    QLabel *StaticText1 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;

private:
    Services &m_services;
};
