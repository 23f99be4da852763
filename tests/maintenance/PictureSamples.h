#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

// Pictures in the other formats a drop may bring, made on the fly.
namespace PictureSamples {
// A picture of one grey level. Flat grey comes back from JPEG, PNG, WebP, GIF and BMP with the
// very same pixels at any size, so a picture in one format has a JPEG twin that "Load Image"
// turns into the same tile.
QImage grey(QSize size, int level);
// A picture whose every pixel differs from its neighbours, to catch any scaling or conversion.
QImage detailed(QSize size);
// "png", "bmp", or "webp" (lossless): Qt's own writers.
QByteArray encode(const QImage &image, const char *format);
// A GIF of greyscale frames (shown one after another); Qt has no GIF writer.
QByteArray gif(const QList<QImage> &frames);
// A PNG that says it is width by height pixels, with almost no data behind it.
QByteArray pngBomb(QSize claimed);
}
