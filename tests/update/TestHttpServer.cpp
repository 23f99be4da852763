/*
 * Serves HTTP on the loopback address. Bytes collect per socket until a blank line ends the
 * request head. The request line is then recorded, and the current mode decides whether the
 * configured reply is sent, the socket is held for release(), or the connection is dropped.
 * Sockets are made children of the server, so held ones can still be inspected after their clients
 * leave.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

TestHttpServer::TestHttpServer()
{
    // With no port given, the system picks a free one, which url() then reports.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Kept until the server goes, so that held sockets can still be inspected.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
}

QUrl TestHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void TestHttpServer::readRequest(QTcpSocket *socket)
{
    QByteArray &head = m_heads[socket];
    head += socket->readAll();
    // A head split over several reads waits here for more data. Anything after the blank line is
    // dropped with the buffer below.
    if (!head.contains("\r\n\r\n"))
        return;
    requests.append(head.left(head.indexOf("\r\n")));
    head = QByteArray();
    switch (mode) {
    case Mode::Answer:
        answer(socket);
        break;
    case Mode::Hold:
        m_held.append(socket);
        break;
    case Mode::CloseUnanswered:
        socket->disconnectFromHost();
        break;
    }
}

void TestHttpServer::answer(QTcpSocket *socket)
{
    // Any status other than 200 is sent with the reason text "Failed".
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Failed") + "\r\n";
    reply += "Content-Type: text/xml\r\n";
    if (announceLength)
        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    reply += body;
    socket->write(reply);
    // The header promises to close, so a body sent without Content-Length ends here for the
    // client.
    socket->disconnectFromHost();
}

void TestHttpServer::release()
{
    for (QTcpSocket *socket : std::as_const(m_held))
        answer(socket);
    m_held.clear();
}

bool TestHttpServer::clientsGone() const
{
    for (const QTcpSocket *socket : m_held) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            return false;
    }
    return true;
}
