#include "data/DataFolder.h"

#include "data/AtomicFile.h"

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
    removeLeftovers();
}

int DataFolder::removeLeftovers() const
{
    // Only names the program itself saves: "marvelo.txt" and "game.txt" here, "<set>.jpg" and
    // "<set>.txt" (a set name never starts with a dot) in "Game Sets".
    static const QRegularExpression preferences(QStringLiteral("marvelo\\.txt|game\\.txt"));
    static const QRegularExpression gameSetFile(QStringLiteral("[^.].*\\.(jpg|txt)"));
    return AtomicFile::removeLeftovers(m_path, preferences) + AtomicFile::removeLeftovers(gameSets(), gameSetFile);
}
