/*
 * Holds the default names lines and the small operations on the shared tile state: taking a set
 * just read, blanking tiles, and finding named or empty tiles by their names.
 */
#include "data/Module1.h"

#include <algorithm>
#include <utility>

const QString Module1::DefaultAdultText =
    QStringLiteral("Baseball,Basketball,Boxing,Camping,Croquet,Horse Jumping,Weight Lifting,Jumping Rope,"
                   "Fencing,Football,Hockey,Archery,Hunting,Badminton,Chess,Dominoes,Horseshoes,Roller Skating,"
                   "Shuffleboard,Polo,Surf Boarding,Swimming,Tennis,Running");

const QString Module1::DefaultChildText =
    QStringLiteral("Duck,Whale,Bear,Bird,Lion,Cat,Cow,Deer,Dog,Parrot,Turkey,Donkey,Eagle,Elephant,Fish,Frog,"
                   "Goat,Chicken,Hippo,Giraffe,Camel,Zebra,Horse,Llama");

void Module1::takeSet(GameSetContents contents)
{
    MP = std::move(contents.composite);
    Matrix = std::move(contents.tiles);
    MatrixNames = std::move(contents.names);
}

void Module1::clearTiles()
{
    // Only tiles and names are cleared; MP keeps the last composite.
    Matrix.fill(QImage());
    MatrixNames.fill(QString());
}

int Module1::firstEmptyTile() const
{
    const auto empty =
        std::find_if(MatrixNames.begin(), MatrixNames.end(), [](const QString &name) { return name.isEmpty(); });
    // The iterator distance is the tile index, so an empty seventh name gives 6.
    return empty == MatrixNames.end() ? -1 : int(empty - MatrixNames.begin());
}

bool Module1::anyTileFilled() const
{
    return std::any_of(MatrixNames.begin(), MatrixNames.end(), [](const QString &name) { return !name.isEmpty(); });
}
