#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the update check: it answers every GET with the
// configured reply, or holds the request until release(), or closes the connection unanswered.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Answer,
        Hold,
        CloseUnanswered
    };

    TestHttpServer();

    // "http://127.0.0.1:<port>", the form of the update server setting.
    QUrl url() const;

    Mode mode = Mode::Answer;
    QByteArray body;
    int status = 200;
    // Without Content-Length the body ends when the connection closes.
    bool announceLength = true;

    // Request lines received, such as "GET /Updates/marvelo.xml HTTP/1.1".
    QList<QByteArray> requests;

    // Answers the held requests now, whether or not their clients are still there.
    void release();
    // Whether every held request's client has closed its connection.
    bool clientsGone() const;

private:
    void readRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_heads;
    QList<QTcpSocket *> m_held;
};
