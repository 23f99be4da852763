#include "widgets/TextFit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace TextFit {

namespace {
// Measuring a text means shaping it, which costs time in proportion to its length, and a name read
// from a file may be tens of thousands of letters long. So a line is measured in beginnings of
// doubling length, and only until one is too wide for the box: the rest cannot show anyway. A line
// that fits is measured at most about three times its length in all; one that does not, about
// twice the part of it that the box could hold.
constexpr qsizetype FirstProbe = 64;

QFontMetricsF metricsOf(const QFont &font, const QPaintDevice *device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

qreal lineWidth(const QString &line, const QFontMetricsF &metrics)
{
    if (line.isEmpty())
        return 0;
    // Some glyphs reach beyond their advance (the slant of an italic, a wide final letter), others
    // start left of the pen: the text needs room for both its ink and its advance.
    const QRectF ink = metrics.boundingRect(line);
    const qreal right = std::max(metrics.horizontalAdvance(line), ink.right());
    const qreal left = std::min<qreal>(0, ink.left());
    return right - left;
}

// A length at which the line can be cut without splitting a character made of two code units.
qsizetype cutAt(const QString &line, qsizetype length)
{
    if (length > 0 && length < line.size() && line.at(length - 1).isHighSurrogate())
        return length - 1;
    return length;
}

// The length of the shortest beginning of the line measured too wide for the width, found by
// doubling; the line's length when the whole line fits.
qsizetype firstTooWide(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    for (qsizetype probe = FirstProbe; probe < line.size(); probe *= 2) {
        const qsizetype length = cutAt(line, probe);
        if (lineWidth(line.left(length), metrics) > width)
            return length;
    }
    return lineWidth(line, metrics) > width ? line.size() : line.size() + 1;
}

bool fitsWidth(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    return firstTooWide(line, metrics, width) > line.size();
}

qreal textHeight(qsizetype lines, const QFontMetricsF &metrics)
{
    return metrics.height() + qreal(lines - 1) * metrics.lineSpacing();
}

bool fits(const QStringList &lines, const QFontMetricsF &metrics, const QSizeF &box)
{
    if (textHeight(lines.size(), metrics) > box.height())
        return false;
    return std::all_of(lines.cbegin(), lines.cend(),
                       [&](const QString &line) { return fitsWidth(line, metrics, box.width()); });
}

QFont withSize(const QFont &font, bool inPoints, qreal size)
{
    QFont sized = font;
    if (inPoints)
        sized.setPointSizeF(size);
    else
        sized.setPixelSize(int(size));
    return sized;
}

// The beginning of the line and "…", as long as fits the width. A longer beginning is never
// narrower, so the longest one that fits is found by halving the lengths still in question.
QString elide(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    const qsizetype tooWide = firstTooWide(line, metrics, width);
    if (tooWide > line.size())
        return line;
    const QString ellipsis(QChar(0x2026));
    const auto shortened = [&](qsizetype length) -> QString { return line.left(length).trimmed() + ellipsis; };
    // `low` is the longest length known to fit with "…" (0: none yet); no length from `high` on does.
    qsizetype low = 0;
    qsizetype high = tooWide;
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (lineWidth(shortened(cutAt(line, middle)), metrics) <= width)
            low = middle;
        else
            high = middle;
    }
    const qsizetype length = cutAt(line, low);
    if (length > 0)
        return shortened(length);
    return lineWidth(ellipsis, metrics) <= width ? ellipsis : QString();
}
}

qreal width(const QString &line, const QFont &font, const QPaintDevice *device)
{
    return lineWidth(line, metricsOf(font, device));
}

QString elided(const QString &line, const QFont &font, qreal width, const QPaintDevice *device)
{
    return elide(line, metricsOf(font, device), width);
}

bool wider(const QString &line, const QFont &font, qreal limit, const QPaintDevice *device)
{
    return !fitsWidth(line, metricsOf(font, device), limit);
}

Result fit(const QString &text, const QFont &font, const QSizeF &box, const QPaintDevice *device)
{
    Result result{font, text};
    if (text.isEmpty())
        return result;
    const QStringList lines = text.split(QLatin1Char('\n'));

    // A font given in pixels (the fixed text sizes of the layouts) steps down in pixels, a font
    // of the desktop's in points; either stops at the same legible size.
    const bool inPoints = font.pointSizeF() > 0;
    const qreal own = inPoints ? font.pointSizeF() : qreal(font.pixelSize());
    const qreal dpi = device ? device->logicalDpiY() : 96.0;
    const qreal minimum = std::min(own, inPoints ? MinimumPoints : std::ceil(MinimumPoints * dpi / 72.0));
    const qreal step = inPoints ? 0.5 : 1.0;

    qreal size = own;
    for (;;) {
        const QFont candidate = withSize(font, inPoints, size);
        if (fits(lines, metricsOf(candidate, device), box)) {
            result.font = candidate;
            result.reduced = size < own;
            return result;
        }
        if (size <= minimum)
            break;
        size = std::max(minimum, size - step);
    }

    // Still too large at the smallest size: as many lines as there is room for, each cut short
    // where it is too wide; a line left out shows as "…" at the end of the last one shown.
    result.font = withSize(font, inPoints, minimum);
    result.reduced = minimum < own;
    result.elided = true;
    const QFontMetricsF metrics = metricsOf(result.font, device);
    qsizetype shown = lines.size();
    while (shown > 1 && textHeight(shown, metrics) > box.height())
        --shown;
    QStringList kept = lines.mid(0, shown);
    if (shown < lines.size())
        kept.last() += QChar(0x2026);
    for (QString &line : kept)
        line = elide(line, metrics, box.width());
    result.text = kept.join(QLatin1Char('\n'));
    return result;
}

}
