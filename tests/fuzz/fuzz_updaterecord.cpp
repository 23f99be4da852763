// The update record: any reply body gives values that stand between their tags as the body has
// them, and a version comparison that agrees with the pieces of the version text.
#include "FuzzTarget.h"

#include "BuildInfo.h"
#include "update/UpdateRecord.h"

#include <QStringList>

#include <limits>

MARVELO_FUZZ_TARGET(updaterecord)
{
    const QString content = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // For each tag, a non-empty value must be the text right after the first opening tag in the
    // body, followed at once by the closing tag.
    for (const char *tag : {"CurrentVersion", "Description", "Free"}) {
        const QString name = QString::fromLatin1(tag);
        const QString value = UpdateRecord::returnValue(content, name);
        const QString opening = UpdateRecord::startTag(name);
        const QString closing = UpdateRecord::endTag(name);
        const qsizetype start = content.indexOf(opening);
        // With no opening tag anywhere in the body, the value must be empty.
        if (start < 0) {
            FUZZ_CHECK(value.isEmpty());
            continue;
        }
        const qsizetype after = start + opening.size();
        if (!value.isEmpty()) {
            FUZZ_CHECK(QStringView(content).mid(after, value.size()) == value);
            FUZZ_CHECK(QStringView(content).mid(after + value.size()).startsWith(closing));
        }
        // Checked for empty values too: no value may hold its own closing tag.
        FUZZ_CHECK(!value.contains(closing));
    }

    const QString version = UpdateRecord::returnValue(content, QStringLiteral("CurrentVersion"));
    const QStringList pieces = version.split(QLatin1Char('.'));
    const int own[] = {BuildInfo::Major, BuildInfo::Minor, BuildInfo::Revision};
    bool same = true;
    for (int k = 0; k < 3; ++k) {
        // pieces.value(k) gives an empty string for a missing piece, so "1.2" is read as "1", "2"
        // and "". Every piece must still give a field value from 0 up to one past the largest int.
        const qint64 value = UpdateRecord::fieldValue(pieces.value(k));
        FUZZ_CHECK(value >= 0 && value <= qint64(std::numeric_limits<int>::max()) + 1);
        same = same && value == own[k];
    }
    // isCurrent must be true exactly when all three fields equal the build's Major, Minor and
    // Revision.
    FUZZ_CHECK(UpdateRecord::isCurrent(version) == same);

    const QString free = UpdateRecord::returnValue(content, QStringLiteral("Free"));
    // A Free value that isFree accepts is always three characters long.
    if (UpdateRecord::isFree(free))
        FUZZ_CHECK(free.size() == 3);
    return 0;
}
