#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Shows the window, brings it in front of the others and gives it the keyboard.
void bringToFront(QWidget &window);

// Where a window of which at most one exists opens: over the window it was opened from, unless
// the user moved one of its kind earlier in the run, which opens where the user left it. Kept for
// the whole run, across the windows made one after another.
class OpeningPlace
{
public:
    OpeningPlace();
    // Places the window, about to be shown, over the owner (with none, the window in front).
    void open(QWidget &window, const QWidget *owner);

private:
    // Places of the window's inside, its frame left out.
    struct Memory
    {
        std::optional<QPoint> userPlace;
        QPoint placedAt;
    };
    std::shared_ptr<Memory> m_memory;
};

// A window of which at most one exists: made on first use, and made anew once it has been
// closed. The window must delete itself when closed (Qt::WA_DeleteOnClose): Qt clears that
// attribute the moment a close is accepted and deletes the window only later, so a window
// without the attribute any more is one that has been closed and is about to go.
template<typename Window> class SingleWindow
{
public:
    using Factory = std::function<Window *()>;

    explicit SingleWindow(Factory make)
        : m_make(std::move(make))
    {
    }
    // Top-level windows have no parent to take them along.
    ~SingleWindow() { delete m_window.data(); }
    SingleWindow(const SingleWindow &) = delete;
    SingleWindow &operator=(const SingleWindow &) = delete;

    // The window, made (not shown) when there is none.
    Window &get()
    {
        if (!existing()) {
            m_window = m_make();
            Q_ASSERT(m_window->testAttribute(Qt::WA_DeleteOnClose));
        }
        return *m_window;
    }

    // The window if it exists and has not been closed; null otherwise.
    Window *existing() const
    {
        return m_window && m_window->testAttribute(Qt::WA_DeleteOnClose) ? m_window.data() : nullptr;
    }

    // The window in front, made if needed. One that opens now opens over its owner, the window
    // it is opened from (with none given, the window in front).
    Window &showInFront(const QWidget *owner = nullptr)
    {
        Window &window = get();
        if (!window.isVisible())
            m_place.open(window, owner);
        bringToFront(window);
        return window;
    }

private:
    Factory m_make;
    QPointer<Window> m_window;
    OpeningPlace m_place;
};
