#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A server on 127.0.0.1 that answers each request with raw bytes of a test's choosing, well
// formed or hostile: a reply per path (a default for every other path), optionally followed by
// bytes sent again and again for as long as the client keeps the connection. The bytes go out
// in one write, or one byte per write, so that the client reads them split at every point.
class RawHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QByteArray bytes;          // sent first, as they are
        QByteArray endless;        // then sent over and over, if not empty
        bool close = true;         // the connection closed after the bytes (not for endless replies)
        bool byteByByte = false;   // every byte a write of its own
    };

    RawHttpServer();

    // "http://127.0.0.1:<port>".
    QUrl url() const;

    Reply reply;
    QHash<QByteArray, Reply> byPath;

    // Request lines received, and the whole heads of the requests.
    QList<QByteArray> requests;
    QList<QByteArray> heads;
    // Bytes written to the clients so far, and whether every client has gone.
    qint64 written = 0;
    bool clientsGone() const;
    // Sends more bytes to every client still connected, at once; then closes if asked to.
    void send(const QByteArray &bytes, bool close = false);

    // A plain reply with the given status, headers and body.
    static QByteArray answer(int status, const QByteArray &body, const QByteArray &headers = QByteArray());

private:
    void readRequest(QTcpSocket *socket);
    void start(QTcpSocket *socket, const Reply &chosen);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_heads;
    QList<QTcpSocket *> m_sockets;
};
