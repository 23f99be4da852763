#include "widgets/TextFit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace TextFit {

namespace {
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

qreal textHeight(int lines, const QFontMetricsF &metrics)
{
    return metrics.height() + (lines - 1) * metrics.lineSpacing();
}

bool fits(const QStringList &lines, const QFontMetricsF &metrics, const QSizeF &box)
{
    if (textHeight(int(lines.size()), metrics) > box.height())
        return false;
    return std::all_of(lines.cbegin(), lines.cend(),
                       [&](const QString &line) { return lineWidth(line, metrics) <= box.width(); });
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

// The beginning of the line and "…", as long as fits the width.
QString elide(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    if (lineWidth(line, metrics) <= width)
        return line;
    const QString ellipsis(QChar(0x2026));
    for (qsizetype length = line.size() - 1; length > 0; --length) {
        const QString shortened = line.left(length).trimmed() + ellipsis;
        if (lineWidth(shortened, metrics) <= width)
            return shortened;
    }
    return lineWidth(ellipsis, metrics) <= width ? ellipsis : QString();
}
}

qreal width(const QString &line, const QFont &font, const QPaintDevice *device)
{
    return lineWidth(line, metricsOf(font, device));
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
    while (shown > 1 && textHeight(int(shown), metrics) > box.height())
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
