#pragma once

#include <QMainWindow>

class CommandRouter;
class MenuBar;
class QPushButton;
class QTextEdit;
struct Services;

// The Help window: the user guide as read-only styled text, with its own menu bar (MenuBar2)
// whose "Print Help" this window answers itself. It is deleted when it closes, so each new
// window starts at the top of the text with the emphasis freshly applied.
class Help : public QMainWindow
{
    Q_OBJECT
public:
    Help(Services &services, MenuBar &menuBar2, CommandRouter &router, QWidget *parent = nullptr);

    // Emphasises the opening sentence and the headings, then leaves nothing selected.
    void TextArea1_Open();
    // Reports the selection of the text area: "Start: N Length: M".
    void PushButton1_Action();

    int selectionStart() const;
    int selectionLength() const;

    QTextEdit *TextArea1 = nullptr;
    // Lies outside the window's width: a tool for whoever sets the emphasis numbers.
    QPushButton *PushButton1 = nullptr;

Q_SIGNALS:
    // "Print Help" was chosen while this window was in front.
    void printHelpRequested();

private:
    Services &m_services;
};
