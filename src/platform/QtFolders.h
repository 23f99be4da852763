/*
 * Folders found through Qt and the platform's usual locations.
 */
#pragma once

#include "platform/Folders.h"

class QtFolders : public Folders
{
public:
    QString preferencesFolder() const override;
    QStringList resourceFolders() const override;
};
