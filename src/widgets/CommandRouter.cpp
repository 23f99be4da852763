/*
 * Keeps command handlers by item name in two tables, one for the application and one for each
 * registered window, and chooses between them when a command arrives. dispatch asks the
 * frontmost-window provider for a widget and looks up that widget's top-level window. It runs that
 * window's handler for the name if there is one, and otherwise falls back to the application's
 * handler.
 */
#include "widgets/CommandRouter.h"

#include <QApplication>
#include <QWidget>

CommandRouter::CommandRouter(QObject *parent)
    : QObject(parent)
    , m_frontmost([] { return QApplication::activeWindow(); })
{
}

void CommandRouter::setApplicationHandler(const QString &name, Handler handler)
{
    m_application.insert(name, std::move(handler));
}

void CommandRouter::setWindowHandler(QWidget *window, const QString &name, Handler handler)
{
    // The destroyed connection is made only when a window registers for the first time, so further
    // names add no more connections; when the window goes, its whole table goes with it.
    if (!m_windows.contains(window)) {
        connect(window, &QObject::destroyed, this, [this, window] { m_windows.remove(window); });
    }
    m_windows[window].insert(name, std::move(handler));
}

bool CommandRouter::hasApplicationHandler(const QString &name) const
{
    return m_application.contains(name);
}

bool CommandRouter::dispatch(const QString &name)
{
    if (QWidget *front = frontmostWindow()) {
        // Looking up window() rather than the widget itself means a provider that returns a child
        // widget still finds its top-level window's handlers.
        const auto window = m_windows.constFind(front->window());
        if (window != m_windows.constEnd()) {
            const auto handler = window->constFind(name);
            if (handler != window->constEnd()) {
                // Copy: the handler may close its window and so drop its own entry.
                const Handler run = *handler;
                run();
                return true;
            }
        }
    }
    const auto handler = m_application.constFind(name);
    if (handler == m_application.constEnd())
        return false;
    const Handler run = *handler;
    run();
    return true;
}

void CommandRouter::setFrontmostWindowProvider(std::function<QWidget *()> provider)
{
    m_frontmost = std::move(provider);
}

QWidget *CommandRouter::frontmostWindow() const
{
    return m_frontmost ? m_frontmost() : nullptr;
}
