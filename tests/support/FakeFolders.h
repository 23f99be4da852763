#pragma once

#include "platform/Folders.h"

// Points the program at a test's own temporary folder, never at the user's real one.
class FakeFolders : public Folders
{
public:
    QString preferences;
    QStringList resources;

    QString preferencesFolder() const override { return preferences; }
    QStringList resourceFolders() const override { return resources; }
};
