#include "maintenance/PictureNaming.h"

#include "maintenance/ImageNameValidator.h"

namespace PictureNaming {

QString stem(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString fromText(const QString &text, int limit)
{
    // Some systems write an accent as a letter and a separate mark; counted that way a name
    // would lose letters to the limit that typing it would not.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString name;
    name.reserve(composed.size());
    for (const QChar c : composed) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-'))
            name.append(QLatin1Char(' '));
        else if (ImageNameValidator::isAcceptable(QString(c)))
            name.append(c);
    }
    // Trimmed after the cut as well: a cut may end on a space.
    return cut(name.simplified(), limit).trimmed();
}

QString fromFileName(const QString &fileName, int limit)
{
    return fromText(stem(fileName), limit);
}

QString cut(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString fallback(int tile)
{
    return QStringLiteral("Image %1").arg(tile + 1);
}

}
