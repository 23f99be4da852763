// The preferences file: whatever "marvelo.txt" holds, loading gives well-formed settings, and
// what was loaded is what a save and a second load give back.
#include "FuzzScratch.h"
#include "FuzzTarget.h"

#include "data/prefModule.h"

MARVELO_FUZZ_TARGET(preferences)
{
    const FuzzScratch &scratch = FuzzScratch::instance();
    const QString file = scratch.write(QStringLiteral("marvelo.txt"), data, size);

    prefModule loaded;
    loaded.loadPrefs(file);
    for (const directiveClass &directive : std::as_const(loaded.gDirectives)) {
        FUZZ_CHECK(!directive.name.contains(QLatin1Char(' ')));
        FUZZ_CHECK(directive.name == directive.name.toLower());
        FUZZ_CHECK(!directive.text.contains(QLatin1Char('\n')) && !directive.text.contains(QLatin1Char('\r')));
    }

    const QString saved = scratch.path(QStringLiteral("saved.txt"));
    FUZZ_CHECK(loaded.savePrefs(saved));
    prefModule again;
    again.loadPrefs(saved);
    FUZZ_CHECK(again.gDirectives.size() == 4);
    FUZZ_CHECK(again.Window1Top == loaded.Window1Top);
    FUZZ_CHECK(again.Window1Left == loaded.Window1Left);
    FUZZ_CHECK(again.CurrentGameSet == loaded.CurrentGameSet);
    FUZZ_CHECK(again.PrintBatchSize == loaded.PrintBatchSize);
    FUZZ_CHECK(again.SoundIsOn == loaded.SoundIsOn);
    return 0;
}
