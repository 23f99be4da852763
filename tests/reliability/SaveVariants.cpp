/*
 * Writes the user's files through the program's own writers, in two versions, below a chosen root.
 * Each kind of file has its own path, and content reads back what a save left there. save picks
 * the writer for each kind, and for a set it reports each step through afterStep. name and
 * fromName turn kinds into argument text and back for the helper process.
 */
#include "SaveVariants.h"

#include "data/BuiltInNames.h"
#include "data/GameFileWriter.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/TileGrid.h"
#include "data/prefModule.h"

#include <QColor>
#include <QFile>
#include <QPainter>

namespace SaveVariants {

namespace {
const QString SetName = QStringLiteral("Zoo");

QImage composite(int version)
{
    QImage picture = TileGrid::blankComposite();
    QPainter painter(&picture);
    for (int i = 0; i < TileGrid::Count; ++i) {
        // Version 1 turns every tile's hue 180 degrees from version 0. Tile 2, for example, gets
        // hue 30 in version 0 and 210 in version 1, so every tile's colour differs between the two
        // versions.
        const QColor colour = QColor::fromHsv((i * 15 + version * 180) % 360, 200, 230);
        painter.fillRect(QRect(TileGrid::origin(i), QSize(TileGrid::Side, TileGrid::Side)), colour);
    }
    return picture;
}

TileNames names(int version)
{
    // Version 1 uses the built-in child names, and version 0 uses "Tile 0", "Tile 1" and so on.
    if (version == 1)
        return GameSetFiles::splitNames(BuiltInNames::ChildNames);
    TileNames numbered;
    for (int i = 0; i < TileGrid::Count; ++i)
        numbered[i] = QStringLiteral("Tile %1").arg(i);
    return numbered;
}

SavedGame game(int version)
{
    SavedGame game;
    game.setName = version == 1 ? QStringLiteral("Zoo Animals of the World") : SetName;
    game.fingerprint = QByteArray(64, version == 1 ? 'f' : '0');
    for (int i = 0; i < TileGrid::Count; ++i)
        game.order[i] = version == 1 ? TileGrid::Count - 1 - i : i;
    game.calls = version == 1 ? 23 : 1;
    game.shownCell = version == 1 ? 3 : -1;
    game.review = version == 1;
    game.namedFrom = version == 1 ? 2 : 0;
    return game;
}

prefModule preferences(int version)
{
    prefModule prefs;
    if (version == 1) {
        prefs.Window1Top = -120;
        prefs.Window1Left = 3000;
        prefs.CurrentGameSet = QStringLiteral("Zoo Animals of the World");
        prefs.SoundIsOn = false;
        prefs.PrintBatchSize = 100;
    } else {
        prefs.Window1Top = 50;
        prefs.Window1Left = 50;
        prefs.CurrentGameSet = QStringLiteral("Default Adult");
        prefs.SoundIsOn = true;
        prefs.PrintBatchSize = 1;
    }
    return prefs;
}
}

QString dataFolder(const QString &root)
{
    return root + QStringLiteral("/Marvelo");
}

QString gameSetsFolder(const QString &root)
{
    return dataFolder(root) + QStringLiteral("/Game Sets");
}

QString target(Kind kind, const QString &root)
{
    const GameSetFiles files(gameSetsFolder(root));
    switch (kind) {
    case Kind::Composite:
    // A set shares the composite's path, since target names one file; content reads the names file
    // separately.
    case Kind::Set:
        return files.picturePath(SetName);
    case Kind::Names:
        return files.namesPath(SetName);
    case Kind::Game:
        return dataFolder(root) + QStringLiteral("/game.txt");
    case Kind::Preferences:
        // Preferences breaks out of the switch to the return below it.
        break;
    }
    return dataFolder(root) + QStringLiteral("/marvelo.txt");
}

QByteArray content(Kind kind, const QString &root)
{
    const auto bytes = [](const QString &path) {
        QFile file(path);
        // A file that is missing or cannot be opened reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (kind == Kind::Set)
        return bytes(target(Kind::Composite, root)) + bytes(target(Kind::Names, root));
    return bytes(target(kind, root));
}

bool save(Kind kind, const QString &root, int version, const std::function<void(int step)> &afterStep)
{
    const GameSetFiles files(gameSetsFolder(root));
    switch (kind) {
    case Kind::Composite:
        return files.writeComposite(SetName, composite(version));
    case Kind::Names:
        return files.writeNames(SetName, names(version));
    case Kind::Game: {
        GameFileWriter writer(target(kind, root));
        writer.save(game(version).lines());
        writer.finish();
        return !writer.hasFailed();
    }
    case Kind::Set:
        return files.writeSet(SetName, composite(version), names(version),
                              [&afterStep](GameSetFiles::SetChangeStep step) {
                                  if (afterStep)
                                      afterStep(int(step));
                              });
    case Kind::Preferences:
        break;
    }
    return preferences(version).savePrefs(target(kind, root));
}

QString name(Kind kind)
{
    switch (kind) {
    case Kind::Composite:
        return QStringLiteral("composite");
    case Kind::Names:
        return QStringLiteral("names");
    case Kind::Game:
        return QStringLiteral("game");
    case Kind::Set:
        return QStringLiteral("set");
    case Kind::Preferences:
        break;
    }
    return QStringLiteral("preferences");
}

bool fromName(const QString &text, Kind *kind)
{
    // Matches the text against name() for each kind. Unknown text returns false and leaves *kind
    // unchanged.
    for (const Kind candidate : {Kind::Composite, Kind::Names, Kind::Preferences, Kind::Game, Kind::Set}) {
        if (name(candidate) == text) {
            *kind = candidate;
            return true;
        }
    }
    return false;
}

}
