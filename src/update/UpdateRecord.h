#pragma once

#include <QString>
#include <QUrl>

// The update record published on the maker's web server, read by plain text search rather
// than parsed: each value is whatever stands between "<name>" and "</name>".
namespace UpdateRecord {

// Where the record lives on the update server.
inline constexpr const char *Path = "/Updates/marvelo.xml";

QString startTag(const QString &name);
QString endTag(const QString &name);

// The text between the first opening tag and the first closing tag after it, exactly as it
// stands (blanks, line breaks and character entities untouched). Empty when either tag is
// missing. Tags are matched with their letter case.
QString returnValue(const QString &content, const QString &name);

// The number a version piece starts with, after any leading blanks; 0 when it does not
// start with a digit. Values beyond any real version number saturate instead of wrapping.
qint64 fieldValue(QStringView piece);

// Whether the dotted version names this exact release: the first three pieces compared
// number by number, absent pieces counting as 0, anything after the third ignored. Any
// difference counts as another version, older ones included.
bool isCurrent(const QString &version, int major, int minor, int revision);
// The same against the program's own version.
bool isCurrent(const QString &version);

// "Yes" in any letter case; anything else, empty included, is a paid upgrade.
bool isFree(const QString &value);

// The update server the program was built with: scheme, host and port.
QUrl buildServer();
// The record's full address on a server.
QUrl address(const QUrl &server);

}
