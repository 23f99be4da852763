#pragma once

#include <QString>

// "Marvelo" in the user's preferences folder: the "Game Sets" folder and "marvelo.txt".
class DataFolder
{
public:
    explicit DataFolder(const QString &preferencesFolder);

    const QString &path() const { return m_path; }
    QString gameSets() const;
    QString preferencesFile() const;

    // Creates the data folder and the "Game Sets" folder where they are missing.
    void ensure() const;

private:
    QString m_path;
};
