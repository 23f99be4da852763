#pragma once

#include "widgets/MenuBar.h"

// The two menu bars of the program, item by item in their fixed order.
namespace MenuBars {
// The application's bar, shown by the Game Window, the Game Maintenance window and every
// window without a bar of its own.
QList<MenuSpec> menuBar1();
// The Help window's bar.
QList<MenuSpec> menuBar2();
}
