/*
 * Keeps at most one default push button per window and lets Return or Enter press it through
 * window-wide shortcuts. The shortcut looks up current(window) each time it fires, so later make
 * or takeAway calls take effect without new shortcuts.
 */
#include "widgets/DefaultButton.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace DefaultButton {

void enableReturnKey(QWidget *window)
{
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [window] {
            QPushButton *button = current(window);
            if (button && button->isEnabled() && button->isVisible())
                button->click();
        });
    }
}

void make(QPushButton *button)
{
    for (QPushButton *other : button->window()->findChildren<QPushButton *>()) {
        // Buttons of a nested top-level window are also found as children, but they keep their own
        // window's default.
        if (other != button && other->window() == button->window())
            other->setDefault(false);
    }
    button->setDefault(true);
}

void takeAway(QPushButton *button)
{
    button->setDefault(false);
}

QPushButton *current(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isDefault() && button->window() == window)
            return button;
    }
    return nullptr;
}

}
