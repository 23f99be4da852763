/*
 * Turns picture bytes into tile-sized images, or into a Failure that says why not. load reads a
 * whole file, with a size limit, and passes it to decode, which takes only complete JPEG data and
 * has PictureDecoder decode it straight at the target size. decodeAnyFormat sends JPEG data to
 * decode and reads other formats with QImageReader once BMP and GIF data are known to be whole.
 * Both paths end in stretched, and message turns each Failure into the text shown to the user.
 */
#include "maintenance/ImageImport.h"

#include "data/PictureDecoder.h"
#include "data/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace ImageImport {

namespace {
// A picture that already has the size and format is returned as it is. Otherwise it is painted
// over the whole target, so the aspect ratio is lost: a 400 by 200 picture is squeezed to half its
// width. The white fill shows through transparent pixels.
QImage stretched(const QImage &image, QSize size)
{
    if (image.size() == size && image.format() == QImage::Format_RGB32)
        return image;
    QImage result(size, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return result;
}

// The allocation limit is in megabytes, and 0 means no limit. With a limit of 256, a 9000 by 8000
// picture needs 288,000,000 bytes at 4 per pixel, which is more than 268,435,456, so it counts as
// too large.
bool beyondAllocationLimit(QSize size)
{
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes;
}

// Qt reads a cut-off BMP without complaint and leaves the missing rows black; the file header
// says how long the whole file is.
bool isCompleteBmp(const QByteArray &bytes)
{
    // The declared length is a little-endian 32-bit value in bytes 2 to 5 of the 14-byte header.
    // If it declares 1000 bytes and only 600 are present, the file is incomplete.
    constexpr int HeaderSize = 14;
    if (bytes.size() < HeaderSize)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 declared = quint32(data[2]) | quint32(data[3]) << 8 | quint32(data[4]) << 16 | quint32(data[5]) << 24;
    // Some writers leave the length 0; those files are taken as they are.
    return declared == 0 || qint64(declared) <= bytes.size();
}

// Qt shows a GIF cut off in its first frame as far as it got; only the first frame is taken, so
// only it must be whole: its data blocks run to their terminator.
bool hasCompleteFirstGifFrame(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    constexpr qsizetype ScreenDescriptorEnd = 13;
    if (size < ScreenDescriptorEnd)
        return false;
    // When bit 0x80 is set there is a colour table of 3 times 2 to the power of (low three bits +
    // 1) bytes. For example, flags 0x87 give 3 << 8 = 768 bytes.
    const auto tableSize = [](uchar flags) { return (flags & 0x80) ? qsizetype(3) << ((flags & 0x07) + 1) : 0; };
    // Data blocks: a length byte, that many bytes, until a length of 0.
    const auto skipBlocks = [&](qsizetype pos) -> qsizetype {
        while (pos < size && data[pos] != 0)
            pos += 1 + data[pos];
        // Gives -1 when the data ends before the terminating 0 length, which makes the caller
        // fail.
        return pos < size ? pos + 1 : -1;
    };
    // The screen descriptor's flags are in byte 10, and any global colour table follows it.
    qsizetype pos = ScreenDescriptorEnd + tableSize(data[10]);
    // Extensions are skipped until the first image. Any other introducer, the trailer included,
    // means no complete first frame. So does data that runs out inside an extension.
    while (pos >= 0 && pos < size) {
        const uchar introducer = data[pos];
        if (introducer == 0x21) {   // an extension: its label, then data blocks
            pos = pos + 2 <= size ? skipBlocks(pos + 2) : -1;
        } else if (introducer == 0x2C) {   // the first image: descriptor, colour table, code size, data
            constexpr qsizetype DescriptorSize = 10;
            if (pos + DescriptorSize + 1 > size)
                return false;
            // The image's own flags are in byte 9 of its descriptor. The extra 1 skips the code
            // size byte that comes before the data blocks.
            pos += DescriptorSize + tableSize(data[pos + 9]) + 1;
            return skipBlocks(pos) > 0;
        } else {
            return false;
        }
    }
    return false;
}
}

bool isCompleteJpeg(const QByteArray &bytes)
{
    return PictureDecoder::walkJpeg(bytes).complete;
}

// The checks run before any decoding, so a truncated file is reported as Incomplete instead of
// being decoded with its missing part filled in.
Result decode(const QByteArray &bytes, QSize size)
{
    if (bytes.isEmpty())
        return {{}, Failure::Empty};
    if (bytes.size() < 3 || !bytes.startsWith("\xFF\xD8\xFF"))
        return {{}, Failure::NotJpeg};
    if (!isCompleteJpeg(bytes))
        return {{}, Failure::Incomplete};

    QSize stored;
    // The callback remembers the stored size, so that a failed decode can be told apart as too
    // large.
    const PictureDecoder::Result decoded = PictureDecoder::decode(bytes, [&stored, size](QImageReader &reader) {
        reader.setFormat("jpeg");
        reader.setAutoTransform(true);
        stored = reader.size();
        // The decoder scales the picture as stored; the orientation is applied afterwards.
        if (stored.isValid())
            reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed()
                                                                                                   : size);
        return true;
    });
    switch (decoded.outcome) {
    case PictureDecoder::Outcome::Decoded:
        return {stretched(decoded.image, size), Failure::None};
    case PictureDecoder::Outcome::Failed:
        // Too large only when the stored size was read and is beyond the limit. Every other
        // failure is Undecodable.
        return {{}, stored.isValid() && beyondAllocationLimit(stored) ? Failure::TooLarge : Failure::Undecodable};
    // These outcomes, and any other that falls out of the switch, are reported as Undecodable.
    case PictureDecoder::Outcome::TooManyScans:
    case PictureDecoder::Outcome::OverBudget:
    case PictureDecoder::Outcome::Interrupted:
        break;
    }
    return {{}, Failure::Undecodable};
}

Result decodeAnyFormat(const QByteArray &bytes, QSize size)
{
    if (bytes.isEmpty())
        return {{}, Failure::Empty};
    // Data that starts with these two bytes but not the third ends as NotJpeg in decode, instead
    // of being tried as another format.
    if (bytes.startsWith("\xFF\xD8"))
        return decode(bytes, size);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is told by the content alone: a name's ending says nothing about a download.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty())
        return {{}, Failure::NotPicture};
    if ((format == "bmp" && !isCompleteBmp(bytes)) || (format == "gif" && !hasCompleteFirstGifFrame(bytes)))
        return {{}, Failure::Incomplete};
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // A header that gives no size counts as damaged.
    if (!stored.isValid())
        return {{}, Failure::Undecodable};
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {{}, beyondAllocationLimit(stored) ? Failure::TooLarge : Failure::Undecodable};
    return {stretched(image, size), Failure::None};
}

// Only JPEG is accepted here, since the bytes go to decode. A file that changed while it was read
// is reported the same way as one that could not be read.
Result load(const QString &path, QSize size)
{
    const RegularFile::Whole file = RegularFile::readWhole(path, PictureDecoder::MaxFileBytes);
    switch (file.status) {
    case RegularFile::Whole::Status::Read:
        return decode(file.bytes, size);
    case RegularFile::Whole::Status::TooLarge:
        return {{}, Failure::TooLarge};
    case RegularFile::Whole::Status::Unreadable:
    case RegularFile::Whole::Status::Changed:
        break;
    }
    return {{}, Failure::Unreadable};
}

// Failure::None gives an empty string.
QString message(Failure failure, const QString &fileName)
{
    const QString quoted = QLatin1Char('"') + fileName + QLatin1Char('"');
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Unreadable:
        return QStringLiteral("Sorry, the file %1 could not be opened.").arg(quoted);
    case Failure::Empty:
        return QStringLiteral("Sorry, the file %1 is empty.").arg(quoted);
    case Failure::NotJpeg:
        return QStringLiteral("Sorry, the file %1 is not a JPEG picture.").arg(quoted);
    case Failure::Incomplete:
        return QStringLiteral("Sorry, the picture %1 is incomplete or damaged.").arg(quoted);
    case Failure::TooLarge:
        return QStringLiteral("Sorry, the picture %1 is too large to be loaded.").arg(quoted);
    case Failure::Undecodable:
        return QStringLiteral("Sorry, the picture %1 could not be read.  It may be damaged.").arg(quoted);
    case Failure::NotPicture:
        return QStringLiteral("Sorry, the file %1 is not a picture.").arg(quoted);
    }
    return {};
}

}
