#pragma once

#include "platform/FileDialog.h"
#include "platform/FileType.h"

#include <QStringList>

// Answers the open dialog with the queued paths; an empty queue means the user cancelled.
class FakeFileDialog : public FileDialog
{
public:
    QStringList answers;
    QStringList askedTypes;

    QString openFile(QWidget *, const FileType &type) override
    {
        askedTypes.append(type.name);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
