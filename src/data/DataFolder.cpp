#include "data/DataFolder.h"

#include "data/AtomicFile.h"
#include "data/GameSetFiles.h"

#include <QDir>
#include <QRegularExpression>

DataFolder::DataFolder(const QString &preferencesFolder)
    : m_path(preferencesFolder + QStringLiteral("/Marvelo"))
{
}

QString DataFolder::gameSets() const
{
    return m_path + QStringLiteral("/Game Sets");
}

QString DataFolder::preferencesFile() const
{
    return m_path + QStringLiteral("/marvelo.txt");
}

QString DataFolder::gameFile() const
{
    return m_path + QStringLiteral("/game.txt");
}

void DataFolder::ensure() const
{
    QDir().mkpath(m_path);
    QDir().mkpath(gameSets());
    // A change of a set's two files that a kill cut short after it was recorded is completed
    // first, from the new files it had written; what was not recorded is a leftover.
    GameSetFiles(gameSets()).recoverChanges();
    removeLeftovers();
}

int DataFolder::removeLeftovers() const
{
    // Only names the program itself saves: "marvelo.txt" and "game.txt" here, "<set>.jpg" and
    // "<set>.txt" (a set name never starts with a dot) and the record of a change of a set in
    // "Game Sets".
    static const QRegularExpression preferences(QStringLiteral("marvelo\\.txt|game\\.txt"));
    static const QRegularExpression gameSetFile(QStringLiteral("[^.].*\\.(jpg|txt)|\\.[^.].*\\.marvelo-change"));
    return AtomicFile::removeLeftovers(m_path, preferences) + AtomicFile::removeLeftovers(gameSets(), gameSetFile);
}
