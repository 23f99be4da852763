#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QPaintDevice;

// Fitting a text into a control of fixed size: shown in the control's own font when it fits,
// otherwise in a smaller size of the same font, step by step down to a legible minimum, and only
// at that size cut short with "…". Measured with the font the control really gets on the device
// it is drawn on. Lines are those of the text; nothing is wrapped. The cost grows no faster than
// the text's length, however long the text.
namespace TextFit {
// Below this the text gets hard to read, and it is cut short instead.
inline constexpr qreal MinimumPoints = 7.0;

struct Result
{
    QFont font;
    // The text to draw: the whole text, or its beginning followed by "…".
    QString text;
    bool reduced = false;
    bool elided = false;
    // Whether the user sees less than the text in the control's own font.
    bool shortened() const { return reduced || elided; }
};

// Fits the text into a box of the given size (in the device's logical pixels).
Result fit(const QString &text, const QFont &font, const QSizeF &box, const QPaintDevice *device);

// The width the text's ink and advance take in the font, from the start of the line.
qreal width(const QString &line, const QFont &font, const QPaintDevice *device);

// The beginning of the line and "…", as long as fits the width (the whole line where it fits), in
// the font as it is: for text drawn at a size of its own, such as the audience view's.
QString elided(const QString &line, const QFont &font, qreal width, const QPaintDevice *device);

// Whether the line is wider than the limit: the same answer as comparing its width, found by
// measuring no more of a long line than the limit could show.
bool wider(const QString &line, const QFont &font, qreal limit, const QPaintDevice *device);
}
