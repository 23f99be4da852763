/*
 * Builds JPEG test data in memory. quadrants and photoLike draw pictures, and encode turns a
 * picture into JPEG bytes. withOrientation and withFrameSize then change those bytes: one adds an
 * EXIF orientation segment, the other overwrites the size in the frame header. The noise in
 * photoLike comes from a fixed seed, so every run gives the same bytes.
 */
#include "JpegSamples.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

namespace JpegSamples {

QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // Halves round down, and the right and bottom quadrants take the rest: a width of 301 gives
    // 150 and 151, so every pixel is filled.
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, halfWidth, halfHeight, TopLeft);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, TopRight);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, BottomLeft);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, BottomRight);
    return image;
}

QImage photoLike(QSize size, int noise)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed makes the picture, and so its JPEG bytes, the same on every run.
    QRandomGenerator random(12345);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = int(random.bounded(noise));
            // Each channel is a gradient plus the grain, wrapped into 0..255 by the mask, so
            // bright edges roll over into dark.
            line[x] = qRgb((x * 255 / size.width() + grain) & 0xff, (y * 255 / size.height() + grain) & 0xff,
                           ((x + y) / 16 + grain) & 0xff);
        }
    }
    return image;
}

QByteArray encode(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // The JPEG data accumulates in bytes through the buffer; on a failed write the result is empty
    // or short.
    writer.write(image);
    return bytes;
}

QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    // APP1 "Exif": a big-endian TIFF header and one directory with the orientation tag.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8);
    exif += QByteArray("\0\x01", 2);                     // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);   // orientation, SHORT, count 1
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray("\0\0", 2);
    exif += QByteArray("\0\0\0\0", 4);   // no further directory
    // The segment length counts its own two length bytes. The EXIF body here is 32 bytes, so the
    // length is 34, written high byte first.
    const int length = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    // The segment goes straight after the file's first two bytes, ahead of every other segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray withFrameSize(const QByteArray &jpeg, QSize size)
{
    QByteArray patched = jpeg;
    const qsizetype frame = patched.indexOf(QByteArray("\xFF\xC0", 2));
    // Without a frame header, the bytes come back untouched.
    if (frame < 0)
        return patched;
    // Marker, length, precision, then height and width, big-endian.
    patched[frame + 5] = char(size.height() >> 8);
    // Worked example: a height of 1200 is written as 0x04 then 0xB0.
    patched[frame + 6] = char(size.height() & 0xff);
    patched[frame + 7] = char(size.width() >> 8);
    patched[frame + 8] = char(size.width() & 0xff);
    return patched;
}

}
