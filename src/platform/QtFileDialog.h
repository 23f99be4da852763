/*
 * The program's file dialog, shown through Qt's QFileDialog.
 */
#pragma once

#include "platform/FileDialog.h"

class QtFileDialog : public FileDialog
{
public:
    QString openFile(QWidget *parent, const FileType &type) override;
};
