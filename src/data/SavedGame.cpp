#include "data/SavedGame.h"

#include "data/GameSetFiles.h"
#include "data/RegularFile.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace {
const char *const Keys[] = {"#MarveloGame ", "#Set ",   "#Fingerprint ", "#Order ",
                            "#Calls ",       "#Shown ", "#Review ",      "#Named "};
constexpr int LineCount = int(std::size(Keys));
constexpr int FingerprintDigits = 64;

// A plain decimal integer as the program writes it: an optional "-" and digits, no leading
// zeros, no "+", no spaces.
std::optional<int> number(const QByteArray &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || QByteArray::number(value) != text)
        return std::nullopt;
    return value;
}

bool isFingerprint(const QByteArray &text)
{
    return text.size() == FingerprintDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The lines without their line ends ("\n", or "\r\n" as written on Windows); nothing when the
// bytes do not end with a line end or hold a line end of another kind.
std::optional<QList<QByteArray>> splitLines(const QByteArray &bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = bytes.chopped(1).split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return std::nullopt;
    }
    return lines;
}
}

bool SavedGame::isValid() const
{
    if (!GameSetFiles::isOpenableName(setName) || !isFingerprint(fingerprint))
        return false;
    CallOrder sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < TileGrid::Count; ++i) {
        if (sorted[i] != i)
            return false;
    }
    return calls >= 1 && calls < TileGrid::Count && shownCell >= -1 && shownCell < calls && (shownCell >= 0 || !review)
           && namedFrom >= 0 && namedFrom <= calls;
}

QStringList SavedGame::lines() const
{
    QStringList orderFields;
    for (const int tile : order)
        orderFields.append(QString::number(tile));
    const QString values[] = {QString::number(Version),
                              setName,
                              QString::fromLatin1(fingerprint),
                              orderFields.join(QLatin1Char(',')),
                              QString::number(calls),
                              QString::number(shownCell),
                              review ? QStringLiteral("True") : QStringLiteral("False"),
                              QString::number(namedFrom)};
    QStringList result;
    for (int i = 0; i < LineCount; ++i)
        result.append(QLatin1String(Keys[i]) + values[i]);
    return result;
}

std::optional<SavedGame> SavedGame::parse(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileBytes)
        return std::nullopt;
    const std::optional<QList<QByteArray>> lines = splitLines(bytes);
    if (!lines || lines->size() != LineCount)
        return std::nullopt;
    QList<QByteArray> values;
    for (int i = 0; i < LineCount; ++i) {
        const QByteArray &line = lines->at(i);
        if (!line.startsWith(Keys[i]))
            return std::nullopt;
        values.append(line.mid(qsizetype(qstrlen(Keys[i]))));
    }
    // A newer program may keep more, or keep it otherwise: its game is not offered here.
    if (number(values[0]) != Version)
        return std::nullopt;

    SavedGame game;
    game.setName = QString::fromUtf8(values[1]);
    // Invalid UTF-8 would come back as another name, perhaps that of another set.
    if (game.setName.toUtf8() != values[1])
        return std::nullopt;
    game.fingerprint = values[2];
    const QList<QByteArray> fields = values[3].split(',');
    if (fields.size() != TileGrid::Count)
        return std::nullopt;
    for (int i = 0; i < TileGrid::Count; ++i) {
        const std::optional<int> tile = number(fields[i]);
        if (!tile)
            return std::nullopt;
        game.order[i] = *tile;
    }
    const std::optional<int> calls = number(values[4]);
    const std::optional<int> shown = number(values[5]);
    const std::optional<int> named = number(values[7]);
    if (!calls || !shown || !named)
        return std::nullopt;
    game.calls = *calls;
    game.shownCell = *shown;
    game.namedFrom = *named;
    if (values[6] == "True")
        game.review = true;
    else if (values[6] != "False")
        return std::nullopt;
    if (!game.isValid())
        return std::nullopt;
    return game;
}

std::optional<SavedGame> SavedGame::read(const QString &path)
{
    // The program only ever puts a file of its own here; a link may lead anywhere, even to
    // another user's game.
    if (QFileInfo(path).isSymLink())
        return std::nullopt;
    bool opened = false;
    const QByteArray bytes = RegularFile::read(path, MaxFileBytes + 1, &opened);
    if (!opened)
        return std::nullopt;
    return parse(bytes);
}
