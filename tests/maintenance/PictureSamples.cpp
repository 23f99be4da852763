/*
 * Produces picture files in formats other than JPEG for the drop tests. grey and detailed draw
 * pictures, and encode writes them with Qt's writers. gif builds a GIF by hand: a grey palette,
 * one image block per frame, and pixels packed by lzw. pngBomb builds a small PNG whose header
 * claims a huge size. put16 writes values low byte first and put32be high byte first, as the two
 * formats require.
 */
#include "PictureSamples.h"

#include <QBuffer>
#include <QImageWriter>

#include <zlib.h>

namespace PictureSamples {

namespace {
void put16(QByteArray &out, int value)
{
    // Low byte first: 300 is written as 0x2C, 0x01.
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32be(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// LZW with 8-bit literals only: a clear code before the table would need 10-bit codes keeps every
// code 9 bits wide, which any decoder reads.
QByteArray lzw(const QImage &frame)
{
    constexpr int Clear = 256;
    constexpr int End = 257;
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        // Codes are packed from the least significant bit up, and count holds the bits still
        // waiting. Clear (256) gives a 0x00 byte and leaves one bit pending.
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int sinceClear = 0;
    put(Clear);
    for (int y = 0; y < frame.height(); ++y) {
        const uchar *line = frame.constScanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            // After a clear, a decoder's table holds 258 codes and gains one per code after the
            // first. 250 literals bring it to 507, short of the 512 at which codes would widen.
            if (sinceClear == 250) {
                put(Clear);
                sinceClear = 0;
            }
            put(line[x]);
            ++sinceClear;
        }
    }
    put(End);
    // Writes the last partial byte; its unused high bits are zero.
    if (count > 0)
        packed.append(char(bits & 0xFF));
    QByteArray blocks;
    for (qsizetype k = 0; k < packed.size(); k += 255) {
        // The data goes out in pieces of at most 255 bytes, each preceded by its length; a zero
        // length ends them.
        const QByteArray block = packed.mid(k, 255);
        blocks.append(char(block.size()));
        blocks.append(block);
    }
    blocks.append('\0');
    return blocks;
}
}

QImage grey(QSize size, int level)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(level, level, level));
    return image;
}

QImage detailed(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (y * 5 + x * 3) & 0xFF, (x * y) & 0xFF));
    }
    return image;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // WebP at 100 is lossless.
    writer.setQuality(100);
    writer.write(image);
    return bytes;
}

QByteArray gif(const QList<QImage> &frames)
{
    // Every frame is given the size of the first; an empty list is not allowed.
    const QSize size = frames.first().size();
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.append(char(0xF7));   // a global table of 256 colours
    out.append('\0');
    out.append('\0');
    for (int level = 0; level < 256; ++level)
        out.append(QByteArray(3, char(level)));
    for (const QImage &frame : frames) {
        // Converting to greyscale gives one byte per pixel, which lzw writes out as literals.
        const QImage indexed = frame.convertToFormat(QImage::Format_Grayscale8);
        out.append(QByteArray::fromHex("21F904000A000000"));   // shown for 0.1 s
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append('\0');
        out.append(char(8));
        out.append(lzw(indexed));
    }
    out.append(char(0x3B));
    return out;
}

QByteArray pngBomb(QSize claimed)
{
    // A valid signature, header and first data chunk: the reader knows the size before it wants
    // the pixels, and must refuse it then.
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out;
        // Each chunk is its length, its type and data, then a CRC over the type and data.
        put32be(out, quint32(data.size()));
        const QByteArray body = QByteArray(type) + data;
        out.append(body);
        put32be(out, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
        return out;
    };
    QByteArray header;
    put32be(header, quint32(claimed.width()));
    put32be(header, quint32(claimed.height()));
    header.append(QByteArray::fromHex("0802000000"));   // 8-bit RGB
    // 64 KiB of zeros compress to a few hundred bytes at most, far below what the claimed width
    // and height would need.
    const QByteArray zeros(64 * 1024, '\0');
    QByteArray packed(int(compressBound(uLong(zeros.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(zeros.constData()),
             uLong(zeros.size()));
    // compress sets packedSize to the bytes it actually used, so the spare room is cut off.
    packed.resize(qsizetype(packedSize));
    return QByteArray::fromHex("89504E470D0A1A0A") + chunk("IHDR", header) + chunk("IDAT", packed)
           + chunk("IEND", QByteArray());
}

}
