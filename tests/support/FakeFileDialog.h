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
    QWidget *parentShown = nullptr;

    QString openFile(QWidget *parent, const FileType &type) override
    {
        askedTypes.append(type.name);
        parentShown = parent;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
