#pragma once

#include <QString>

// The names of the two sets that come with the program. Every list and check that must know
// them reads them here; installing their files is BuiltInSets' work.
namespace BuiltInNames {
inline const QString Adult = QStringLiteral("Default Adult");
inline const QString Child = QStringLiteral("Default Child");

// Their names files' lines, tile by tile.
inline const QString AdultNames =
    QStringLiteral("Baseball,Basketball,Boxing,Camping,Croquet,Horse Jumping,Weight Lifting,Jumping Rope,"
                   "Fencing,Football,Hockey,Archery,Hunting,Badminton,Chess,Dominoes,Horseshoes,Roller Skating,"
                   "Shuffleboard,Polo,Surf Boarding,Swimming,Tennis,Running");
inline const QString ChildNames =
    QStringLiteral("Duck,Whale,Bear,Bird,Lion,Cat,Cow,Deer,Dog,Parrot,Turkey,Donkey,Eagle,Elephant,Fish,Frog,"
                   "Goat,Chicken,Hippo,Giraffe,Camel,Zebra,Horse,Llama");

// Either built-in name, letter case ignored.
inline bool isBuiltIn(const QString &setName)
{
    return setName.compare(Adult, Qt::CaseInsensitive) == 0 || setName.compare(Child, Qt::CaseInsensitive) == 0;
}
}
