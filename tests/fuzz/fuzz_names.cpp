// The names line of a game set: any names file gives 24 names from its first line, completeness
// agrees with them, and the writer gives the same names back.
#include "FuzzScratch.h"
#include "FuzzTarget.h"

#include "data/GameSetFiles.h"

#include <algorithm>

MARVELO_FUZZ_TARGET(names)
{
    const FuzzScratch &scratch = FuzzScratch::instance();
    const GameSetFiles files(scratch.gameSets());
    const QString set = QStringLiteral("Fuzz");
    const QString path = scratch.write(QStringLiteral("Game Sets/Fuzz.txt"), data, size);

    bool ok = false;
    const QString line = GameSetFiles::readFirstLine(path, &ok);
    FUZZ_CHECK(ok);
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));

    const TileNames names = GameSetFiles::splitNames(line);
    FUZZ_CHECK(files.readNames(set) == names);
    const bool complete = std::none_of(names.begin(), names.end(), [](const QString &name) { return name.isEmpty(); });
    FUZZ_CHECK(files.isComplete(set) == complete);
    for (const QString &name : names)
        FUZZ_CHECK(!name.contains(QLatin1Char(',')));

    FUZZ_CHECK(files.writeNames(set, names));
    FUZZ_CHECK(files.readNames(set) == names);
    FUZZ_CHECK(files.isComplete(set) == complete);
    return 0;
}
