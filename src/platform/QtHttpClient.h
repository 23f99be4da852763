#pragma once

#include "platform/HttpClient.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The GET on Qt's own HTTP stack (QNetworkAccessManager), for a reply of a few kilobytes from a
// server that cannot be trusted:
// - by bytes: the body is asked for without compression and read as it arrives, at most maxBody
//   bytes; a longer one, one announced longer, or one compressed anyway is refused and the
//   connection dropped;
// - by time: no progress (the headers complete, body bytes, a redirect) for IdleLimit, or no
//   complete reply after TotalLimit, fails with TimeoutError. Headers are not bounded by bytes
//   in Qt 6.4; this limit is what ends headers that never end (and the connection is cut in the
//   kernel, since Qt's own abort does not reach a network thread busy with them);
// - redirects: at most MaxRedirects, never from https to http; any status other than 2xx left
//   at the end is a failure;
// - proxies: those of the desktop, through Qt's system proxy configuration (http_proxy,
//   https_proxy, no_proxy and the desktop's settings); a proxy or server asking for
//   credentials fails the request, nothing asks the user.
class QtHttpClient : public HttpClient
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds IdleLimit{10'000};
    static constexpr std::chrono::milliseconds TotalLimit{30'000};
    static constexpr int MaxRedirects = 5;

    explicit QtHttpClient(Timers &timers, QObject *parent = nullptr);
    ~QtHttpClient() override;

    void get(const QUrl &url, qint64 maxBody) override;
    void abort() override;

private:
    QNetworkAccessManager &manager();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    // Whether the headers promise a body this client can take as it is.
    bool acceptHeaders();
    // Takes what has arrived of the body; false once the request has failed.
    bool takeBody();
    void progressed();
    void succeed();
    void fail(int code);
    void dropReply();

    std::unique_ptr<Timer> m_idle;
    std::unique_ptr<Timer> m_total;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_maxBody = 0;
    bool m_headersIn = false;
    // What tells the request's own connection apart, should it have to be cut (see the .cpp).
    QSet<quint64> m_socketsBefore;
    QSet<int> m_ports;
    // Counts requests, so that a result queued for one that was dropped is never reported.
    quint64 m_serial = 0;
};
