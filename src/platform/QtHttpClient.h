#pragma once

#include "platform/HttpClient.h"

#include <QAbstractSocket>
#include <QPointer>

#include <memory>

class QTcpSocket;
struct Inflater;

// HTTP/1.1 GET over a TCP or TLS socket, written for a reply of a few kilobytes from a server that
// cannot be trusted: the status line and headers may take at most MaxHeaderBytes, the body
// maxBody bytes as sent and once inflated, its framing at most MaxFramingBytes; a reply that asks
// for more is refused at that byte and the connection dropped, so memory stays flat whatever the
// server sends. Content-Length, chunked and read-to-close bodies; gzip and deflate encodings;
// up to MaxRedirects redirects, never from https to http. No time limit: abort() ends a wait.
class QtHttpClient : public HttpClient
{
    Q_OBJECT
public:
    static constexpr qint64 MaxHeaderBytes = 16 * 1024;
    static constexpr qint64 MaxFramingBytes = 16 * 1024;
    static constexpr int MaxRedirects = 5;

    explicit QtHttpClient(QObject *parent = nullptr);
    ~QtHttpClient() override;

    void get(const QUrl &url, qint64 maxBody) override;
    void abort() override;

    // Bytes taken from the connection for the request in flight, framing included.
    qint64 bytesTaken() const { return m_taken; }

private:
    enum class Phase {
        Idle,
        Head,
        Body,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
        Done
    };

    void start(const QUrl &url);
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    // Works through what has been read; false once the request has ended.
    bool parse();
    bool parseHead(const QByteArray &head);
    bool takeBody(const QByteArray &bytes);
    void finish();
    void fail(int code);
    void dropSocket();

    QPointer<QTcpSocket> m_socket;
    // Counts requests, so that a result queued for one that was dropped is never reported.
    quint64 m_serial = 0;
    QUrl m_url;
    qint64 m_maxBody = 0;
    int m_redirects = 0;
    Phase m_phase = Phase::Idle;
    QByteArray m_pending;   // read but not yet parsed, at most one limit's worth
    QByteArray m_body;      // decoded
    qint64 m_taken = 0;
    qint64 m_headTaken = 0;
    qint64 m_rawBody = 0;
    qint64 m_framing = 0;
    qint64 m_length = -1;   // Content-Length, or -1
    qint64 m_chunkLeft = 0;
    int m_status = 0;
    bool m_chunked = false;
    bool m_untilClose = false;
    std::unique_ptr<Inflater> m_inflater;
};
