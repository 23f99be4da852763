#pragma once

#include <QImage>
#include <QString>

namespace artwork {

// The family every emoji picture is taken from; nothing else may stand in for it.
inline constexpr const char *kEmojiFamily = "Noto Color Emoji";

// Antialiasing residue at or below this alpha does not count as painted.
inline constexpr int kVisibleAlpha = 8;

// The smallest rectangle holding every visibly painted pixel; empty if none.
QRect visibleBounds(const QImage &image);

// Throws std::runtime_error when the font is missing, so a machine without it
// cannot silently produce pictures from some fallback font.
void requireEmojiFont();

// The colour glyph of one code point, cropped to its visible pixels.
// Throws std::runtime_error when the font has no glyph for it, because the
// result would otherwise be a missing-glyph box.
QImage emojiGlyph(char32_t codePoint);

// Same glyph with every strongly blue pixel turned to the hue given in degrees,
// made at least as saturated as asked.
QImage recolouredBlue(const QImage &glyph, int newHue, int minimumSaturation = 0);

}   // namespace artwork
