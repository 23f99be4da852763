#pragma once

class MenuBar;

// The two groups of MenuBar1 items that carry check marks: exactly one mark per group.
namespace MenuMarks {
inline constexpr const char *SoundOn = "SoundSoundOn";
inline constexpr const char *SoundOff = "SoundSoundOff";

void markSound(MenuBar &bar, bool on);
// Checks the item of that size, or "100 Sheets" for a size the menu does not offer.
void markBatchSize(MenuBar &bar, int sheets);
}
