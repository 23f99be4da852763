#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

// An asynchronous HTTP GET whose reply may cost no more than the caller allows. Either
// pageReceived or failed follows each get(), through the event loop, unless abort() comes first.
// Failure codes are those of QNetworkReply::NetworkError.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Fetches the address (http or https). A body beyond maxBody bytes (once inflated, for a
    // compressed reply) is refused with QNetworkReply::UnknownContentError.
    virtual void get(const QUrl &url, qint64 maxBody) = 0;
    // Drops the request in flight; nothing is reported for it any more.
    virtual void abort() = 0;

Q_SIGNALS:
    // A successful reply (2xx), its body complete and decoded.
    void pageReceived(const QByteArray &body);
    void failed(int code);
};
