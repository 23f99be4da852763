#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QRegularExpression;

// Writes of the user's files go to a temporary file that replaces the old one only when it
// is complete, so a crash or a full disk leaves the old file or the new one, never half of one.
namespace AtomicFile {
// Creates or replaces the file with the line followed by the platform's line end (UTF-8, no BOM).
bool writeLines(const QString &path, const QStringList &lines);
bool writeJpeg(const QString &path, const QImage &image, int quality = 90);
bool writeBytes(const QString &path, const QByteArray &content);
QString lineEnd();

// A save cut off by a crash or a kill can leave its temporary file beside the final one: a dot,
// the final file name, ".marvelo-" and six letters or digits. Deletes such files in the folder
// whose final name matches finalName (a whole-name pattern); returns how many it deleted. Final
// files, the user's own files, folders and links are never touched.
int removeLeftovers(const QString &folder, const QRegularExpression &finalName);
}
