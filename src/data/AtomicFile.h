#pragma once

#include <QString>
#include <QStringList>

class QImage;

// Writes of the user's files go to a temporary file that replaces the old one only when it
// is complete, so a crash or a full disk leaves the old file or the new one, never half of one.
namespace AtomicFile {
// Creates or replaces the file with the line followed by the platform's line end (UTF-8, no BOM).
bool writeLines(const QString &path, const QStringList &lines);
bool writeJpeg(const QString &path, const QImage &image, int quality = 90);
QString lineEnd();
}
