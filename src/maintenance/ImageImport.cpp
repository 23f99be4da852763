#include "maintenance/ImageImport.h"

#include "data/PictureDecoder.h"
#include "data/RegularFile.h"

#include <QImageReader>
#include <QPainter>

namespace ImageImport {

namespace {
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

bool beyondAllocationLimit(QSize size)
{
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes;
}
}

bool isCompleteJpeg(const QByteArray &bytes)
{
    return PictureDecoder::walkJpeg(bytes).complete;
}

Result decode(const QByteArray &bytes, QSize size)
{
    if (bytes.isEmpty())
        return {{}, Failure::Empty};
    if (bytes.size() < 3 || !bytes.startsWith("\xFF\xD8\xFF"))
        return {{}, Failure::NotJpeg};
    if (!isCompleteJpeg(bytes))
        return {{}, Failure::Incomplete};

    QSize stored;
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
        return {{}, stored.isValid() && beyondAllocationLimit(stored) ? Failure::TooLarge : Failure::Undecodable};
    case PictureDecoder::Outcome::TooManyScans:
    case PictureDecoder::Outcome::OverBudget:
    case PictureDecoder::Outcome::Interrupted:
        break;
    }
    return {{}, Failure::Undecodable};
}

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
    }
    return {};
}

}
