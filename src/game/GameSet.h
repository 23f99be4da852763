#pragma once

#include <QWidget>

class GameSetFiles;
class MenuBar;
class QListWidget;
class QPushButton;
struct Services;

// The Game Window's chooser: lists the complete sets and hands the chosen one to its owner,
// which makes it the set in play.
class GameSet : public QWidget
{
    Q_OBJECT
public:
    GameSet(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget *parent = nullptr);

    // Fills the list once, when the chooser is made.
    void checkListOGameSetFiles();
    void ChooseGameSet_Action();
    void LB1_DoubleClick();

    QListWidget *LB1 = nullptr;
    QPushButton *ChooseGameSet = nullptr;

Q_SIGNALS:
    // A set was chosen; the chooser closes right after.
    void chosen(const QString &setName);

private:
    Services &m_services;
    const GameSetFiles &m_files;
};
