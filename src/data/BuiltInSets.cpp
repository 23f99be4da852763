#include "data/BuiltInSets.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/Module1.h"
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
    if (!kept) {
        kept = QImage();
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
    const auto installSet = [&files](const QString &name, const QString &namesLine, auto picture) {
        if (!QFileInfo::exists(files.namesPath(name)))
            files.writeNames(name, GameSetFiles::splitNames(namesLine));
        if (!QFileInfo::exists(files.picturePath(name))) {
            const QImage composite = picture();
            if (!composite.isNull())
                files.writeComposite(name, composite);
        }
    };
    installSet(BuiltInNames::Adult, Module1::DefaultAdultText, [this] { return DefaultAdult(); });
    installSet(BuiltInNames::Child, Module1::DefaultChildText, [this] { return DefaultChild(); });
}
