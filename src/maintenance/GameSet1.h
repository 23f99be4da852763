#pragma once

#include <QWidget>

class GameSetFiles;
class MenuBar;
class QLabel;
class QListWidget;
class QPushButton;
struct Services;

// The set manager of the Game Maintenance window: lists the user's sets, complete or not,
// and hands one over for editing or deletes one. The two built-in sets are never listed.
// It stays open beside the Game Maintenance window; what it chooses or deletes it reports to
// its owner, which acts on that window.
class GameSet1 : public QWidget
{
    Q_OBJECT
public:
    GameSet1(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget *parent = nullptr);

    // Fills the list; done once, when the dialog is made.
    void checkListOGameSetFiles();
    void LB1_CellClick(int row);
    void LB1_DoubleClick();
    void ChooseGameSet_Action();
    void DeleteGameSet_Action();

    QListWidget *LB1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *ChooseGameSet = nullptr;
    QPushButton *DeleteGameSet = nullptr;

Q_SIGNALS:
    // The set is to be edited in the Game Maintenance window; the dialog closes right after.
    void chosen(const QString &title);
    // The set's files are gone; the dialog stays open.
    void deleted(const QString &title);

private:
    // The title in the selected row; empty, after telling the user, when no row is selected.
    QString selectedTitle();

    Services &m_services;
    const GameSetFiles &m_files;
};
