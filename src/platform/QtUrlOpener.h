/*
 * The Qt implementation of UrlOpener, which Services hands to the windows as their way to open
 * links.
 */
#pragma once

#include "platform/UrlOpener.h"

class QtUrlOpener : public UrlOpener
{
public:
    void openUrl(const QUrl &url) override;
};
