#pragma once

class QUrl;

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the user's browser or mail program.
    virtual void openUrl(const QUrl &url) = 0;
};
