#include "widgets/WindowPlacement.h"

#include "widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

bool windowPositionsAreKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRect centredWithin(const QRect &owner, const QSize &frame, const QRect &area)
{
    QRect place(QPoint(0, 0), frame);
    place.moveCenter(owner.center());
    const int left = std::max(area.left(), std::min(place.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(place.top(), area.bottom() + 1 - frame.height()));
    place.moveTopLeft(QPoint(left, top));
    return place;
}

void placeOver(QWidget &window, const QWidget &owner)
{
    QScreen *screen = owner.screen();
    if (!windowPositionsAreKnown() || !screen)
        return;
    if (ScreenFit *fit = ScreenFit::of(&window))
        fit->fitTo(screen);
    // A window's frame is known only once it is on the screen; the owner's, drawn by the same
    // window manager, is the best guess until then.
    const QRect ownerFrame = owner.frameGeometry();
    const QRect ownerInside = owner.geometry();
    const QMargins frame(ownerInside.left() - ownerFrame.left(), ownerInside.top() - ownerFrame.top(),
                         ownerFrame.right() - ownerInside.right(), ownerFrame.bottom() - ownerInside.bottom());
    const QRect place = centredWithin(ownerFrame, window.size().grownBy(frame), screen->availableGeometry());
    // Placed by its inside, as the program's other windows are, so that the window system puts
    // the inside there whatever frame it draws around it.
    window.setGeometry(QRect(place.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}
