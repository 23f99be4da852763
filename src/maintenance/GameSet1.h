#pragma once

#include <QWidget>

#include <functional>

class GameSetFiles;
class GameSets;
class MenuBar;
class Module1;
class QLabel;
class QListWidget;
class QPushButton;
struct Services;

// The set manager of the Game Maintenance window: lists the user's sets, complete or not,
// and hands one over for editing or deletes one. The two built-in sets are never listed.
// It stays open beside the Game Maintenance window and acts on it directly.
class GameSet1 : public QWidget
{
    Q_OBJECT
public:
    // maintenanceWindow gives the single Game Maintenance window, making it if it does not
    // exist (the user may have closed it while this dialog stayed open).
    GameSet1(Services &services, Module1 &shared, const GameSetFiles &files, MenuBar &menuBar1,
             std::function<GameSets &()> maintenanceWindow, QWidget *parent = nullptr);

    // Fills the list; done once, when the dialog is made.
    void checkListOGameSetFiles();
    void LB1_CellClick(int row);
    void LB1_DoubleClick();
    void ChooseGameSet_Action();
    void DeleteGameSet_Action();

    // Whether the dialog was closed; it is deleted soon afterwards.
    bool isClosed() const { return m_closed; }

    QListWidget *LB1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *ChooseGameSet = nullptr;
    QPushButton *DeleteGameSet = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The title in the selected row; empty, after telling the user, when no row is selected.
    QString selectedTitle();

    Services &m_services;
    Module1 &m_shared;
    const GameSetFiles &m_files;
    std::function<GameSets &()> m_maintenanceWindow;
    bool m_closed = false;
};
