#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

// An asynchronous HTTP GET whose reply may cost no more than the caller allows, one request at
// a time. Either pageReceived or failed follows each get(), through the event loop, unless
// abort() or the next get() comes first. Failure codes are those of QNetworkReply::NetworkError.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Fetches the address (http or https), dropping any request still in flight. A body beyond
    // maxBody bytes is refused with QNetworkReply::UnknownContentError; a request that takes too
    // long fails with QNetworkReply::TimeoutError.
    virtual void get(const QUrl &url, qint64 maxBody) = 0;
    // Drops the request in flight; nothing is reported for it any more.
    virtual void abort() = 0;

Q_SIGNALS:
    // A successful reply (2xx), its body complete.
    void pageReceived(const QByteArray &body);
    void failed(int code);
};
