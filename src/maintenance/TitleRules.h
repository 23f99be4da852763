#pragma once

#include <QString>
#include <QStringList>

// What the Game Maintenance window says about set titles, and which titles it accepts.
namespace TitleRules {

// "A, B, and C." for the titles A, B, C; "and ." when there are none.
QString listText(const QStringList &titles);
// The message shown when a new set is started.
QString namingMessage(const QStringList &titles);

// No title at all: empty, or a single space.
bool isMissing(const QString &title);
// The stored title that a new title would replace, letter case ignored; empty when none.
QString takenBy(const QString &title, const QStringList &storedTitles);

// For a title that cannot stand as a file name inside the "Game Sets" folder.
QString unsafeMessage();
QString takenMessage(const QString &storedTitle);

}
