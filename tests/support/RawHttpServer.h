#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A server on 127.0.0.1 that answers each request with raw bytes of a test's choosing, well
// formed or hostile: a reply per path (a default for every other path), optionally followed by
// bytes sent again and again for as long as the client keeps the connection.
class RawHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QByteArray bytes;     // sent at once, as they are
        QByteArray endless;   // then sent over and over, if not empty
        bool close = true;    // the connection closed after the bytes (not for endless replies)
    };

    RawHttpServer();

    // "http://127.0.0.1:<port>".
    QUrl url() const;

    Reply reply;
    QHash<QByteArray, Reply> byPath;

    // Request lines received.
    QList<QByteArray> requests;
    // Bytes written to the clients so far, and whether every client has gone.
    qint64 written = 0;
    bool clientsGone() const;

    // A plain reply with the given status, headers and body.
    static QByteArray answer(int status, const QByteArray &body, const QByteArray &headers = QByteArray());

private:
    void readRequest(QTcpSocket *socket);
    void send(QTcpSocket *socket, const Reply &chosen);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_heads;
    QList<QTcpSocket *> m_sockets;
};
