/*
 * Greedy wrapping: words are added to the current line while the measured line still fits, and a
 * word too wide on its own is cut into pieces whose last piece starts the next line.
 */
#include "printing/TextWrap.h"

namespace TextWrap {

namespace {
// Splits a word wider than the wrap width into pieces that fit, at least one character each.
QStringList breakWord(const QString &word, qreal wrapWidth, const Measure &width)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // The check on an empty piece keeps at least one character per piece, even one that is
        // wider than the width by itself.
        if (!piece.isEmpty() && width(piece + c) > wrapWidth) {
            pieces.append(piece);
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}
}

QStringList lines(const QString &text, qreal wrapWidth, const Measure &width)
{
    if (text.isEmpty())
        return {};
    if (width(text) <= wrapWidth)
        return {text};

    QStringList result;
    QString line;
    // Runs of spaces collapse here, though a text that fits whole at the check above keeps them.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (width(joined) <= wrapWidth) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            result.append(line);
        line.clear();
        if (width(word) <= wrapWidth) {
            line = word;
            continue;
        }
        QStringList pieces = breakWord(word, wrapWidth, width);
        line = pieces.takeLast();
        result.append(pieces);
    }
    if (!line.isEmpty())
        result.append(line);
    return result;
}

}
