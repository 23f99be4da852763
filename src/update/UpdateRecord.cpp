/*
 * Reads values out of the update record by tag search, compares its version with the program's own
 * and builds the record's address on a server.
 */
#include "update/UpdateRecord.h"

#include "BuildInfo.h"

#include <limits>

namespace UpdateRecord {

QString startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

QString returnValue(const QString &content, const QString &name)
{
    const QString opening = startTag(name);
    const qsizetype s = content.indexOf(opening);
    if (s < 0)
        return QString();
    const qsizetype a = s + opening.size();
    // Searched from the end of the opening tag: for "<A>1</A>" and name A, s = 0, a = 3, e = 4 and
    // the value is "1".
    const qsizetype e = content.indexOf(endTag(name), a);
    if (e < 0)
        return QString();
    return content.mid(a, e - a);
}

qint64 fieldValue(QStringView piece)
{
    // Above any int, so that a huge piece never equals a version number of the program.
    constexpr qint64 Ceiling = qint64(std::numeric_limits<int>::max()) + 1;
    qsizetype i = 0;
    while (i < piece.size() && piece[i].isSpace())
        ++i;
    qint64 value = 0;
    for (; i < piece.size() && piece[i] >= QLatin1Char('0') && piece[i] <= QLatin1Char('9'); ++i)
        value = std::min(Ceiling, value * 10 + (piece[i].unicode() - '0'));
    return value;
}

bool isCurrent(const QString &version, int major, int minor, int revision)
{
    const QList<QStringView> pieces = QStringView(version).split(QLatin1Char('.'));
    const int own[] = {major, minor, revision};
    for (int k = 0; k < 3; ++k) {
        const QStringView piece = k < pieces.size() ? pieces[k] : QStringView();
        if (fieldValue(piece) != own[k])
            return false;
    }
    return true;
}

bool isCurrent(const QString &version)
{
    return isCurrent(version, BuildInfo::Major, BuildInfo::Minor, BuildInfo::Revision);
}

bool isFree(const QString &value)
{
    return value.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

QUrl buildServer()
{
    return QUrl(QString::fromUtf8(BuildInfo::UpdateServer));
}

QUrl address(const QUrl &server)
{
    // The path starts with a slash, so it replaces any path the server address carries.
    return server.resolved(QUrl(QString::fromLatin1(Path)));
}

}
