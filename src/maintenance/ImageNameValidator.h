#pragma once

#include <QValidator>

// Keeps commas and control characters out of an image name as it is typed or pasted: the
// names file separates names by commas, holds one line and has no escaping.
class ImageNameValidator : public QValidator
{
    Q_OBJECT
public:
    explicit ImageNameValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    static bool isAcceptable(const QString &name);
};
