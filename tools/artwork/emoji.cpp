#include "emoji.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace artwork {
namespace {

// The colour bitmaps in the font are made for this size; drawing exactly at it
// avoids a resampling step inside the font engine whose quality we do not control.
constexpr int kNativePixelSize = 109;

QFont emojiFont()
{
    QFont font(QString::fromLatin1(kEmojiFamily));
    // Without this Qt would quietly borrow a glyph from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(kNativePixelSize);
    return font;
}

QString hex(char32_t codePoint)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

QImage renderGlyph(char32_t codePoint)
{
    const QFont font = emojiFont();
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || !raw.supportsCharacter(codePoint))
        throw std::runtime_error(("the emoji font has no glyph for " + hex(codePoint)).toStdString());

    const int side = kNativePixelSize * 3;
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.drawText(canvas.rect(), Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    }

    const QRect bounds = visibleBounds(canvas);
    // A real picture fills a good part of its em square; a missing-glyph box or a
    // blank would not.
    const int minimumExtent = kNativePixelSize / 3;
    if (bounds.width() < minimumExtent || bounds.height() < minimumExtent || bounds.left() == 0 || bounds.top() == 0
        || bounds.right() == side - 1 || bounds.bottom() == side - 1)
        throw std::runtime_error(("the glyph for " + hex(codePoint) + " did not render").toStdString());
    return canvas.copy(bounds);
}

}   // namespace

QRect visibleBounds(const QImage &image)
{
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) > kVisibleAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void requireEmojiFont()
{
    const QFontInfo info(emojiFont());
    if (info.family() != QString::fromLatin1(kEmojiFamily))
        throw std::runtime_error(std::string("font \"") + kEmojiFamily + "\" not found (got \""
                                 + info.family().toStdString() + "\")");
}

QImage emojiGlyph(char32_t codePoint)
{
    static std::map<char32_t, QImage> cache;
    auto found = cache.find(codePoint);
    if (found == cache.end())
        found = cache.emplace(codePoint, renderGlyph(codePoint)).first;
    return found->second;
}

QImage recolouredBlue(const QImage &glyph, int newHue, int minimumSaturation)
{
    QImage result = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            QColor colour = QColor::fromRgba(row[x]);
            const int hue = colour.hsvHue();
            // Wide enough for the light and dark blues the font uses on one object;
            // greys and whites have no real hue and are left alone.
            if (hue >= 185 && hue <= 250 && colour.hsvSaturation() > 60) {
                colour.setHsv(newHue, std::max(colour.hsvSaturation(), minimumSaturation), colour.value(),
                              colour.alpha());
                row[x] = colour.rgba();
            }
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}   // namespace artwork
