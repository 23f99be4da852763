/*
 * Sets the check marks on the sound and batch-size menu items so that exactly one item in each
 * group is checked.
 */
#include "game/MenuMarks.h"

#include "platform/MenuBar.h"

#include <algorithm>
#include <iterator>

namespace MenuMarks {

void markSound(MenuBar &bar, bool on)
{
    bar.setChecked(QLatin1String(SoundOff), !on);
    bar.setChecked(QLatin1String(SoundOn), on);
}

void markBatchSize(MenuBar &bar, int sheets)
{
    const auto offered = std::find_if(std::begin(BatchSizes), std::end(BatchSizes),
                                      [sheets](const BatchSizeItem &item) { return item.sheets == sheets; });
    // Example: 7 sheets matches nothing, so the last entry, 100 sheets, is checked. Names are
    // compared as pointers into the same table.
    const char *checked = offered != std::end(BatchSizes) ? offered->name : BatchSizes[5].name;
    for (const BatchSizeItem &item : BatchSizes)
        bar.setChecked(QLatin1String(item.name), item.name == checked);
}

}
