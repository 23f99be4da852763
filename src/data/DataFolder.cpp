#include "data/DataFolder.h"

#include <QDir>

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

void DataFolder::ensure() const
{
    QDir().mkpath(m_path);
    QDir().mkpath(gameSets());
}
