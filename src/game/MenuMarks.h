#pragma once

#include <QString>

#include <iterator>

class MenuBar;

// The two groups of MenuBar1 items that carry check marks: exactly one mark per group.
namespace MenuMarks {
inline constexpr const char *SoundOn = "SoundSoundOn";
inline constexpr const char *SoundOff = "SoundSoundOff";

struct BatchSizeItem
{
    const char *name;
    int sheets;
};
inline constexpr BatchSizeItem BatchSizes[] = {
    {"PrintBatchSizeSheet", 1}, {"PrintBatchSizeSheets", 5}, {"UntitledItem1", 10},
    {"UntitledItem2", 20},      {"UntitledItem3", 50},       {"UntitledItem4", 100},
};
// The largest batch the menu offers.
inline constexpr int LargestBatchSize = BatchSizes[std::size(BatchSizes) - 1].sheets;

void markSound(MenuBar &bar, bool on);
// Checks the item of that size, or "100 Sheets" for a size the menu does not offer.
void markBatchSize(MenuBar &bar, int sheets);
}
