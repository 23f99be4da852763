#pragma once

#include <QString>

// The names of the two sets that come with the program. Every list and check that must know
// them reads them here; installing their files is BuiltInSets' work.
namespace BuiltInNames {
inline const QString Adult = QStringLiteral("Default Adult");
inline const QString Child = QStringLiteral("Default Child");

// Either built-in name, letter case ignored.
inline bool isBuiltIn(const QString &setName)
{
    return setName.compare(Adult, Qt::CaseInsensitive) == 0 || setName.compare(Child, Qt::CaseInsensitive) == 0;
}
}
