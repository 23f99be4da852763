/*
 * Keeps the check marks on the Sound and batch-size items so that exactly one per group is
 * checked.
 */
#include "app/MenuMarks.h"

#include "app/MenuBars.h"
#include "widgets/MenuBar.h"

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
    using MenuBars::BatchSizes;
    const auto offered = std::find_if(std::begin(BatchSizes), std::end(BatchSizes),
                                      [sheets](const MenuBars::BatchSizeItem &item) { return item.sheets == sheets; });
    // A size found in the table checks its own item; any other checks the last. With sheets 20,
    // the index is 3; with sheets 7, it is 5, "100 Sheets".
    const auto checked = offered != std::end(BatchSizes) ? offered - std::begin(BatchSizes) : std::size(BatchSizes) - 1;
    for (std::size_t i = 0; i < std::size(BatchSizes); ++i)
        bar.setChecked(QLatin1String(BatchSizes[i].name), i == std::size_t(checked));
}

}
