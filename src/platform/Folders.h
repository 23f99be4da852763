#pragma once

#include <QString>
#include <QStringList>

// Where the user's preferences live and where the program's own pictures were installed.
class Folders
{
public:
    virtual ~Folders() = default;
    virtual QString preferencesFolder() const = 0;
    // Candidate folders for the program's resources, most specific first.
    virtual QStringList resourceFolders() const = 0;
};
