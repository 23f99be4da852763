/*
 * Rejects outright any text that holds a comma or a control character; a text is never
 * Intermediate, so the field never holds such a character.
 */
#include "maintenance/ImageNameValidator.h"

ImageNameValidator::ImageNameValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State ImageNameValidator::validate(QString &input, int &) const
{
    return isAcceptable(input) ? Acceptable : Invalid;
}

bool ImageNameValidator::isAcceptable(const QString &name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char(',') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
