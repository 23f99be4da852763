#pragma once

#include <QString>

class QWidget;
struct FileType;

class FileDialog
{
public:
    virtual ~FileDialog() = default;
    // The chosen file's path, or an empty string when the user cancels.
    virtual QString openFile(QWidget *parent, const FileType &type) = 0;
};
