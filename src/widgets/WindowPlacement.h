#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Whether the windowing system lets the program place its windows and tells it where they are.
// X11 does both. Wayland does neither: the compositor places every window itself and reports it
// at 0,0, so a position recorded there would be wrong.
bool windowPositionsAreKnown();

// Where a window opened from another goes, frames included: centred on the owner, then moved as
// little as needed to lie within the area (the usable part of the owner's screen). A window larger
// than the area starts at the area's top left.
QRect centredWithin(const QRect &owner, const QSize &frame, const QRect &area);

// Places a window that is about to be shown over its owner: fitted to the owner's screen, centred
// on the owner and within that screen. Where positions are not known, the platform places it.
void placeOver(QWidget &window, const QWidget &owner);
