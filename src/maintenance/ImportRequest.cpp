#include "maintenance/ImportRequest.h"

#include "maintenance/PictureNaming.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString GnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

void addUrl(ImportRequest &request, const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return;
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !request.paths.contains(path))
            request.paths.append(path);
    } else if (!request.remote.contains(url.toString())) {
        request.remote.append(url.toString());
    }
}

// "copy" or "cut" on the first line, then one address a line.
void addGnomeCopiedFiles(ImportRequest &request, const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QByteArray line = lines[k].trimmed();
        if (!line.isEmpty())
            addUrl(request, QUrl::fromEncoded(line));
    }
}

// The encoded picture as the source offered it, so that it is decoded off the user-interface
// thread at reduced size like a file; a picture offered only as pixels is kept losslessly.
QByteArray pictureBytes(const QMimeData &data)
{
    const QStringList preferred = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                   QStringLiteral("image/webp"), QStringLiteral("image/gif"),
                                   QStringLiteral("image/bmp")};
    QStringList formats = preferred;
    for (const QString &format : data.formats()) {
        if (format.startsWith(QLatin1String("image/")) && !formats.contains(format))
            formats.append(format);
    }
    for (const QString &format : std::as_const(formats)) {
        if (!data.hasFormat(format))
            continue;
        const QByteArray bytes = data.data(format);
        if (!bytes.isEmpty())
            return bytes;
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, "png"))
            return bytes;
    }
    return {};
}

// A browser copies the picture's element beside it: its description, or else its file's name.
QString nameFromHtml(const QString &html)
{
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alt(QStringLiteral("\\balt\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression src(QStringLiteral("\\bsrc\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch element = image.match(html);
    if (!element.hasMatch())
        return {};
    const QString tag = element.captured(0);
    const QRegularExpressionMatch described = alt.match(tag);
    if (described.hasMatch()) {
        const QString text = QString(described.captured(2) + described.captured(3)).simplified();
        if (!text.isEmpty())
            return text;
    }
    const QRegularExpressionMatch source = src.match(tag);
    if (source.hasMatch())
        return PictureNaming::stem(QFileInfo(QUrl(QString(source.captured(2) + source.captured(3))).path()).fileName());
    return {};
}
}

ImportRequest ImportRequest::fromMimeData(const QMimeData &data)
{
    ImportRequest request;
    if (data.hasUrls()) {
        for (const QUrl &url : data.urls())
            addUrl(request, url);
    }
    if (data.hasFormat(GnomeCopiedFiles))
        addGnomeCopiedFiles(request, data.data(GnomeCopiedFiles));
    // Files, when there are any, are what was meant; a picture beside them is their preview.
    if (!request.paths.isEmpty())
        return request;
    request.picture = pictureBytes(data);
    if (request.picture.isEmpty())
        return request;
    if (data.hasHtml())
        request.pictureName = nameFromHtml(data.html());
    if (request.pictureName.isEmpty() && !request.remote.isEmpty())
        request.pictureName = PictureNaming::stem(QFileInfo(QUrl(request.remote.first()).path()).fileName());
    // The picture came from those addresses; it is not left out for them.
    request.remote.clear();
    return request;
}

bool ImportRequest::mayHold(const QMimeData &data)
{
    if (data.hasUrls() || data.hasFormat(GnomeCopiedFiles) || data.hasImage())
        return true;
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString &format) { return format.startsWith(QLatin1String("image/")); });
}
