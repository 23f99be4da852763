#pragma once

#include "data/directiveClass.h"

#include <QList>
#include <QString>

// The five settings remembered between launches. They live here while the program runs and
// reach "marvelo.txt" only when the Game Window closes.
class prefModule
{
public:
    // A missing file gives defaults; a key missing from a file that was read leaves its
    // start value, hence these zeros and empty texts.
    qint32 Window1Top = 0;
    qint32 Window1Left = 0;
    QString CurrentGameSet;
    // Written as "True" or "False"; a file that says anything but "False" turns it on.
    bool SoundIsOn = false;
    qint32 PrintBatchSize = 0;
    QList<directiveClass> gDirectives;

    // Reads the directive lines of the file up to its end or to the first line that starts
    // with neither "#" nor "'"; false when the file cannot be opened.
    bool extractDirectives(const QString &path);
    void loadPrefs(const QString &path);
    // Replaces the file with the four directive lines; false when it could not be written.
    bool savePrefs(const QString &path) const;

    // The decimal integer a text begins with (an optional "-", then digits), clamped to 32 bits; 0 otherwise.
    static qint32 leadingNumber(QStringView text);
};
