/*
 * Reads and writes the preferences file. extractDirectives appends each "#key value" line to
 * gDirectives; loadPrefs clears that list, fills it, then sets the fields from the keys it knows,
 * with later duplicates winning. savePrefs writes the four lines back through
 * AtomicFile::writeLines. leadingNumber turns the numeric texts into clamped integers.
 */
#include "data/prefModule.h"

#include "data/AtomicFile.h"
#include "data/RegularFile.h"

#include <algorithm>
#include <limits>

namespace {
// The file is a handful of short lines; anything past this is not a preferences file.
constexpr qint64 MaxPreferencesRead = 1 << 20;
}

bool prefModule::extractDirectives(const QString &path)
{
    if (path.isEmpty())
        return false;
    bool opened = false;
    QByteArray bytes = RegularFile::read(path, MaxPreferencesRead, &opened);
    if (!opened)
        return false;
    // A UTF-8 byte order mark is dropped so that the first line still starts with "#".
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString content = QString::fromUtf8(bytes);
    // "\r\n" must go before lone "\r" does; otherwise a Windows line end would give an empty line,
    // and an empty line stops the reading.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = content.split(QLatin1Char('\n'));
    // A final line end closes the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines)) {
        // An empty line gives a null QChar, which is neither "'" nor "#", so it ends the
        // directives like any other line.
        const QChar first = line.isEmpty() ? QChar() : line.front();
        if (first == QLatin1Char('\''))
            continue;
        if (first != QLatin1Char('#'))
            return true;
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0)
            continue;
        // For "#SoundIsOn False", space is 10, so the name is "soundison" and the text is "False".
        gDirectives.append({line.mid(1, space - 1).toLower(), line.mid(space + 1)});
    }
    return true;
}

void prefModule::loadPrefs(const QString &path)
{
    gDirectives.clear();
    // These defaults apply only when the file cannot be opened; a file that is read keeps each
    // missing key at its start value.
    if (!extractDirectives(path)) {
        Window1Top = 50;
        Window1Left = 50;
        CurrentGameSet = QStringLiteral("Default Adult");
        SoundIsOn = true;
        PrintBatchSize = 1;
        return;
    }
    for (const directiveClass &directive : std::as_const(gDirectives)) {
        const auto is = [&directive](const char *key) {
            return directive.name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
        };
        if (is("Window1Position")) {
            // "120,80" gives Top 120 and Left 80; a missing second field is an empty text, so Left
            // becomes 0.
            const QStringList fields = directive.text.split(QLatin1Char(','));
            Window1Top = leadingNumber(fields.value(0));
            Window1Left = leadingNumber(fields.value(1));
        } else if (is("CurrentGameSet")) {
            CurrentGameSet = directive.text;
        } else if (is("SoundIsOn")) {
            SoundIsOn = directive.text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
        } else if (is("PrintBatchSize")) {
            PrintBatchSize = leadingNumber(directive.text);
        }
    }
}

bool prefModule::savePrefs(const QString &path) const
{
    if (path.isEmpty())
        return false;
    return AtomicFile::writeLines(
        path, {
                  QStringLiteral("#Window1Position %1,%2").arg(Window1Top).arg(Window1Left),
                  QStringLiteral("#CurrentGameSet ") + CurrentGameSet,
                  QStringLiteral("#SoundIsOn ") + (SoundIsOn ? QLatin1String("True") : QLatin1String("False")),
                  QStringLiteral("#PrintBatchSize %1").arg(PrintBatchSize),
              });
}

qint32 prefModule::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    qint64 value = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        anyDigit = true;
        // Past 32 bits the value is clamped, so stop growing it before it could overflow.
        if (value <= qint64(std::numeric_limits<qint32>::max()) + 1)
            value = value * 10 + (c.unicode() - '0');
    }
    if (!anyDigit)
        return 0;
    if (negative)
        value = -value;
    // "12abc" gives 12, "-" gives 0, and "99999999999" gives 2147483647.
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
