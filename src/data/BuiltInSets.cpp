#include "data/BuiltInSets.h"

#include "data/GameSetFiles.h"
#include "data/Module1.h"

#include <QFileInfo>

const QString BuiltInSets::AdultName = QStringLiteral("Default Adult");
const QString BuiltInSets::ChildName = QStringLiteral("Default Child");

BuiltInSets::BuiltInSets(const QStringList &resourceFolders)
    : m_resourceFolders(resourceFolders)
{
}

QImage BuiltInSets::DefaultAdult()
{
    return resource(m_adult, AdultName + QStringLiteral(".jpg"));
}

QImage BuiltInSets::DefaultChild()
{
    return resource(m_child, ChildName + QStringLiteral(".jpg"));
}

QImage BuiltInSets::resource(std::optional<QImage> &kept, const QString &fileName)
{
    if (!kept) {
        kept = QImage();
        for (const QString &folder : std::as_const(m_resourceFolders)) {
            const QString path = folder + QLatin1Char('/') + fileName;
            if (QFileInfo::exists(path)) {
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
    installSet(AdultName, Module1::DefaultAdultText, [this] { return DefaultAdult(); });
    installSet(ChildName, Module1::DefaultChildText, [this] { return DefaultChild(); });
}

bool BuiltInSets::isBuiltIn(const QString &setName)
{
    return setName.compare(AdultName, Qt::CaseInsensitive) == 0
           || setName.compare(ChildName, Qt::CaseInsensitive) == 0;
}
