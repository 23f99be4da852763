#pragma once

#include <QString>

class QImage;

// What a card page needs of a printed page, in points from the top-left corner of the
// printable area. Text is plain and black; frames are outlines with a one-point pen.
class PageSurface
{
public:
    virtual ~PageSurface() = default;

    virtual void setTextFont(const QString &family) = 0;
    virtual void setTextSize(int points) = 0;
    // The first line's baseline starts at (x, y); words that do not fit the wrap width go
    // to further lines, each one line height lower.
    virtual void drawText(const QString &text, int x, int y, int wrapWidth) = 0;
    // The outline covers x to x + width - 1 and y to y + height - 1.
    virtual void drawRect(int x, int y, int width, int height) = 0;
    // At the image's own size in points (its device-independent size).
    virtual void drawImage(const QImage &image, int x, int y) = 0;
    // False when the printer could not start another page.
    virtual bool newPage() = 0;
};
