#pragma once

#include <QString>

// A file type the program registers, used to filter the picture-open dialog.
struct FileType
{
    QString name;   // MIME type
    QString extension;
    QString macType;
    QString macCreator;
};

inline const FileType FileTypes1{QStringLiteral("image/jpeg"), QStringLiteral("jpg"), QStringLiteral("JPEG"),
                                 QStringLiteral("prvw")};
