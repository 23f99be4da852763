#pragma once

#include <QWidget>

class GameSetFiles;
class MenuBar;
class prefModule;
class QListWidget;
class QPushButton;
class Window1;
struct Services;

// The Game Window's chooser: lists the complete sets and makes the chosen one the set in play.
class GameSet : public QWidget
{
    Q_OBJECT
public:
    GameSet(Services &services, prefModule &prefs, const GameSetFiles &files, MenuBar &menuBar1,
            Window1 &gameWindow, QWidget *parent = nullptr);

    // Fills the list once, when the chooser is made.
    void checkListOGameSetFiles();
    void ChooseGameSet_Action();
    void LB1_DoubleClick();

    QListWidget *LB1 = nullptr;
    QPushButton *ChooseGameSet = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Services &m_services;
    prefModule &m_prefs;
    const GameSetFiles &m_files;
    Window1 &m_gameWindow;
};
