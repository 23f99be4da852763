#pragma once

#include "widgets/MenuBar.h"

#include <iterator>

// The two menu bars of the program, item by item in their fixed order.
namespace MenuBars {
// The "Print Batch Size" menu, item by item: what each is called and how many sheets it sets.
struct BatchSizeItem
{
    const char *name;
    const char *caption;
    int sheets;
};
inline constexpr BatchSizeItem BatchSizes[] = {
    {"PrintBatchSizeSheet", "1 Sheet", 1}, {"PrintBatchSizeSheets", "5 Sheets", 5},
    {"UntitledItem1", "10 Sheets", 10},    {"UntitledItem2", "20 Sheets", 20},
    {"UntitledItem3", "50 Sheets", 50},    {"UntitledItem4", "100 Sheets", 100},
};
// The largest batch the menu offers.
inline constexpr int LargestBatchSize = BatchSizes[std::size(BatchSizes) - 1].sheets;

// The application's bar, shown by the Game Window, the Game Maintenance window and every
// window without a bar of its own.
QList<MenuSpec> menuBar1();
// The Help window's bar.
QList<MenuSpec> menuBar2();
}
