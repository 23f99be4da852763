/*
 * Records every opened URL in order instead of launching a browser.
 */
#pragma once

#include "platform/UrlOpener.h"

#include <QList>
#include <QUrl>

class FakeUrlOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    void openUrl(const QUrl &url) override { opened.append(url); }
};
