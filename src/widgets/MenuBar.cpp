/*
 * Builds one QAction for every menu title and item from the spec table and keeps them by name. It
 * then gives each window its own QMenuBar and QMenus over those same actions. Edit items call
 * StandardEdit directly. Every other item hands its name to the CommandRouter, which picks the
 * frontmost window's handler or the application's. attachTo also fixes the window to its layout's
 * size and installs ScreenFit to follow the screen.
 */
#include "widgets/MenuBar.h"

#include "widgets/CommandRouter.h"
#include "widgets/ScreenFit.h"
#include "widgets/StandardEdit.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
QKeySequence shortcutFor(const QString &text)
{
    // An empty shortcut text gives an empty sequence, so the item has no shortcut at all.
    if (text.isEmpty())
        return {};
    QString portable = text;
    // Qt's "Ctrl" is the command key on macOS and Control elsewhere.
    portable.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence(portable, QKeySequence::PortableText);
}

// Any Edit item whose name matches none of the cases below gets SelectAll.
StandardEdit::Command editCommandFor(const QString &name)
{
    if (name == QLatin1String("EditUndo"))
        return StandardEdit::Command::Undo;
    if (name == QLatin1String("EditCut"))
        return StandardEdit::Command::Cut;
    if (name == QLatin1String("EditCopy"))
        return StandardEdit::Command::Copy;
    if (name == QLatin1String("EditPaste"))
        return StandardEdit::Command::Paste;
    if (name == QLatin1String("EditClear"))
        return StandardEdit::Command::Clear;
    return StandardEdit::Command::SelectAll;
}
}

MenuBar::MenuBar(const QList<MenuSpec> &menus, CommandRouter &router, QObject *parent)
    : QObject(parent)
    , m_menus(menus)
{
    for (const MenuSpec &menu : menus) {
        // Menu titles get an action too, under the menu's name, so item() and setChecked reach
        // titles and items alike.
        auto *title = new QAction(menu.caption, this);
        title->setObjectName(menu.name);
        m_actions.insert(menu.name, title);
        for (const MenuItemSpec &spec : menu.items) {
            auto *action = new QAction(spec.caption, this);
            action->setObjectName(spec.name);
            // A name used twice replaces the earlier entry in the hash; the earlier action stays a
            // child of this object but can no longer be found by name.
            m_actions.insert(spec.name, action);
            if (spec.kind == MenuItemSpec::Kind::Separator) {
                // The "-" caption only marks the separator; some styles would draw it as a heading.
                action->setText(QString());
                action->setSeparator(true);
                continue;
            }
            action->setShortcut(shortcutFor(spec.shortcut));
            // The same action sits in every attached window's menus; with a window context, its
            // shortcut fires in whichever of those windows is active.
            action->setShortcutContext(Qt::WindowShortcut);
            // Without an explicit role, macOS would move items by guessing from their captions.
            switch (spec.kind) {
            case MenuItemSpec::Kind::Quit:
                action->setMenuRole(QAction::QuitRole);
                break;
            case MenuItemSpec::Kind::About:
                action->setMenuRole(QAction::AboutRole);
                break;
            case MenuItemSpec::Kind::ApplicationMenu:
                action->setMenuRole(QAction::ApplicationSpecificRole);
                break;
            default:
                action->setMenuRole(QAction::NoRole);
                break;
            }
            // The name is copied into the lambda, but the router is captured by reference, so the
            // router must outlive these actions.
            const QString name = spec.name;
            if (spec.kind == MenuItemSpec::Kind::Edit) {
                const auto command = editCommandFor(name);
                connect(action, &QAction::triggered, this, [command] { StandardEdit::perform(command); });
            } else {
                connect(action, &QAction::triggered, this, [&router, name] { router.dispatch(name); });
            }
        }
    }
}

QAction *MenuBar::item(const QString &name) const
{
    return m_actions.value(name);
}

void MenuBar::setChecked(const QString &name, bool checked)
{
    if (QAction *action = item(name)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool MenuBar::isChecked(const QString &name) const
{
    const QAction *action = item(name);
    return action && action->isChecked();
}

QMenuBar *MenuBar::attachTo(QWidget *window, QWidget *content)
{
    auto *bar = new QMenuBar(window);
    for (const MenuSpec &spec : std::as_const(m_menus)) {
        QMenu *menu = bar->addMenu(spec.caption);
        menu->setObjectName(spec.name);
        for (const MenuItemSpec &itemSpec : spec.items)
            menu->addAction(m_actions.value(itemSpec.name));
    }
    QLayout *layout = nullptr;
    // A QMainWindow places the bar and the content itself. Any other window gets a column with no
    // margins or spacing, with the bar above the content, so the window is exactly as large as
    // both.
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        main->setMenuBar(bar);
        main->setCentralWidget(content);
        layout = main->layout();
    } else {
        auto *column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->setMenuBar(bar);
        column->addWidget(content);
        layout = column;
    }
    // SetFixedSize makes the window take its layout's size hint and refuse to be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The window is fixed at its size from now on, not only once it is first shown.
    layout->activate();
    // ScreenFit comes after the layout is final, because it measures the window's size hint less
    // the content to learn how much room the bar takes.
    ScreenFit::keep(window, content);
    return bar;
}
