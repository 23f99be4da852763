#pragma once

// Whether the windowing system lets the program place its windows and tells it where they are.
// X11 does both. Wayland does neither: the compositor places every window itself and reports it
// at 0,0, so a position recorded there would be wrong.
bool windowPositionsAreKnown();
