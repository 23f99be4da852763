/*
 * Finds the two built-in composite pictures in the resource folders and decodes each at most once
 * per object. It writes whichever built-in set files a game-set folder lacks, using the names
 * constants and those pictures.
 */
#include "data/BuiltInSets.h"

#include "data/AtomicFile.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/RegularFile.h"

#include <QFileInfo>

BuiltInSets::BuiltInSets(const QStringList &resourceFolders)
    : m_resourceFolders(resourceFolders)
{
}

QImage BuiltInSets::DefaultAdult()
{
    return resource(m_adult, BuiltInNames::Adult + QStringLiteral(".jpg"));
}

QImage BuiltInSets::DefaultChild()
{
    return resource(m_child, BuiltInNames::Child + QStringLiteral(".jpg"));
}

QImage BuiltInSets::resource(std::optional<QImage> &kept, const QString &fileName)
{
    // The first call sets kept even when no folder holds the file. So the folders are searched
    // once per picture, and later calls return the kept null image.
    if (!kept) {
        kept = QImage();
        // Folders are tried in the order given, and the first regular file found wins even if it
        // fails to decode.
        for (const QString &folder : std::as_const(m_resourceFolders)) {
            const QString path = folder + QLatin1Char('/') + fileName;
            if (RegularFile::isRegular(path)) {
                kept = GameSetFiles::loadPicture(path);
                break;
            }
        }
    }
    return *kept;
}

void BuiltInSets::install(const GameSetFiles &files)
{
    // The picture comes from a callable, so it is looked for and decoded only when that set's
    // picture file is missing.
    const auto installSet = [&files](const QString &name, const QString &namesLine, auto picture) {
        if (!QFileInfo::exists(files.namesPath(name)))
            files.writeNames(name, GameSetFiles::splitNames(namesLine));
        // Exactly "<name>.jpg": a "Default Adult.JPG" copied in by hand is another file, and
        // playing the set reads the exact name first.
        const QString picturePath = files.folder() + QLatin1Char('/') + name + QStringLiteral(".jpg");
        if (!QFileInfo::exists(picturePath)) {
            const QImage composite = picture();
            if (!composite.isNull())
                AtomicFile::writeJpeg(picturePath, composite);
        }
    };
    installSet(BuiltInNames::Adult, BuiltInNames::AdultNames, [this] { return DefaultAdult(); });
    installSet(BuiltInNames::Child, BuiltInNames::ChildNames, [this] { return DefaultChild(); });
}
