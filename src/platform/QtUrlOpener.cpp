/*
 * Passes each URL to Qt's desktop services, which open it with the desktop's default handler for
 * its scheme.
 */
#include "platform/QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

void QtUrlOpener::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
