/*
 * Places a window of which one exists at a time as it opens, and remembers where the user left it.
 * OpeningPlace::open sets the window at the remembered user place while that place's centre still
 * lies on a screen, otherwise over the owner, and records where it put it. A MoveWatcher child
 * reports the window's position on each hide, and that position becomes the user place only when
 * it differs from the recorded one.
 */
#include "widgets/SingleWindow.h"

#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

namespace {
// Notes, as the window goes out of sight, whether the user moved it from where it was opened.
class MoveWatcher : public QObject
{
public:
    using Noticed = std::function<void(QPoint)>;
    // The name lets open find a watcher already attached, so a window opened again keeps exactly
    // one.
    static inline const QString Name = QStringLiteral("OpeningPlaceWatcher");

    MoveWatcher(QWidget &window, Noticed noticed)
        : QObject(&window)
        , m_noticed(std::move(noticed))
    {
        setObjectName(Name);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets every event go on to the window as usual.
        if (event->type() == QEvent::Hide && watched == parent())
            m_noticed(static_cast<QWidget *>(watched)->geometry().topLeft());
        return false;
    }

private:
    Noticed m_noticed;
};
}

void bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

OpeningPlace::OpeningPlace()
    : m_memory(std::make_shared<Memory>())
{
}

void OpeningPlace::open(QWidget &window, const QWidget *owner)
{
    if (!windowPositionsAreKnown())
        return;
    if (!owner)
        owner = QApplication::activeWindow();
    const std::optional<QPoint> userPlace = m_memory->userPlace;
    const QRect userInside = userPlace ? QRect(*userPlace, window.size()) : QRect();
    // A place on a screen that has gone since is no place to open at.
    if (userPlace && QGuiApplication::screenAt(userInside.center()))
        window.setGeometry(userInside);
    else if (owner && owner != &window)
        placeOver(window, *owner);
    else
        return;
    // A window placed at 100,50 and hidden at 100,50 leaves the user place as it was.
    m_memory->placedAt = window.geometry().topLeft();
    if (!window.findChild<QObject *>(MoveWatcher::Name, Qt::FindDirectChildrenOnly)) {
        // The watcher holds the memory only weakly, so once the OpeningPlace is gone a hide
        // changes nothing.
        new MoveWatcher(window, [memory = std::weak_ptr<Memory>(m_memory)](QPoint at) {
            const std::shared_ptr<Memory> kept = memory.lock();
            if (kept && at != kept->placedAt)
                kept->userPlace = at;
        });
    }
}
