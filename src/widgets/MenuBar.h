#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class CommandRouter;
class QAction;
class QMenuBar;
class QWidget;

// One item of a menu: the caption carries "&" before the mnemonic, "-" makes a separator,
// and the shortcut reads "Cmd+P" (the platform's command modifier).
struct MenuItemSpec
{
    enum class Kind {
        Command,
        Separator,
        Quit,
        ApplicationMenu,
        About,
        Edit
    };
    QString name;
    QString caption;
    QString shortcut;
    Kind kind = Kind::Command;
};

struct MenuSpec
{
    QString name;
    QString caption;
    QList<MenuItemSpec> items;
    bool applicationMenu = false;
};

// A menu bar built once from its table. Its actions are shared by every window that shows
// the bar, so a check mark set through one window is the mark all of them show. Choosing an
// item hands its name to the router; Edit items act on the focused text control.
class MenuBar : public QObject
{
    Q_OBJECT
public:
    MenuBar(const QList<MenuSpec> &menus, CommandRouter &router, QObject *parent = nullptr);

    // Any item or menu title by its name, or nullptr.
    QAction *item(const QString &name) const;
    const QList<MenuSpec> &menus() const { return m_menus; }

    void setChecked(const QString &name, bool checked);
    bool isChecked(const QString &name) const;

    // Gives the window its own menu bar widget showing these shared actions, above its content
    // area, which keeps its fixed size: the window is as large as both. A QMainWindow takes the
    // content as its central widget; any other window lays the two out itself. On a screen too
    // small for the window, the content scrolls within the screen's room (ScreenFit).
    QMenuBar *attachTo(QWidget *window, QWidget *content);

private:
    QList<MenuSpec> m_menus;
    QHash<QString, QAction *> m_actions;
};
