#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class GameSetFiles;

// The two sets that come with the program: their names lines are constants, their
// composite pictures are installed in the program's resource folder.
class BuiltInSets
{
public:
    explicit BuiltInSets(const QStringList &resourceFolders);

    // The decoded composite picture, read on first use and kept; null when it cannot be found.
    QImage DefaultAdult();
    QImage DefaultChild();

    // Writes each of the four files that is missing from the folder; an existing file is
    // never read or replaced. A picture that cannot be found is left unwritten.
    void install(const GameSetFiles &files);

private:
    QImage resource(std::optional<QImage> &kept, const QString &fileName);

    QStringList m_resourceFolders;
    std::optional<QImage> m_adult;
    std::optional<QImage> m_child;
};
