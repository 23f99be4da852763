#pragma once

#include <QString>

// "Marvelo" in the user's preferences folder: the "Game Sets" folder, "marvelo.txt" and
// "game.txt", the game in play kept for a launch after an unclean end.
class DataFolder
{
public:
    explicit DataFolder(const QString &preferencesFolder);

    const QString &path() const { return m_path; }
    QString gameSets() const;
    QString preferencesFile() const;
    QString gameFile() const;

    // Creates the data folder and the "Game Sets" folder where they are missing, and clears away
    // what saves cut off by a crash or a kill left behind in them (see removeLeftovers).
    void ensure() const;
    // Deletes the temporary files of cut-off saves of "marvelo.txt", "game.txt" and the game-set files;
    // returns how many it deleted.
    int removeLeftovers() const;

private:
    QString m_path;
};
