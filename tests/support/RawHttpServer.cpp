#include "RawHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

RawHttpServer::RawHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            m_sockets.append(socket);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
}

QUrl RawHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

bool RawHttpServer::clientsGone() const
{
    for (const QTcpSocket *socket : m_sockets) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            return false;
    }
    return true;
}

QByteArray RawHttpServer::answer(int status, const QByteArray &body, const QByteArray &headers)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void RawHttpServer::readRequest(QTcpSocket *socket)
{
    QByteArray &head = m_heads[socket];
    head += socket->readAll();
    if (!head.contains("\r\n\r\n"))
        return;
    const QByteArray line = head.left(head.indexOf("\r\n"));
    head.clear();
    requests.append(line);
    const QByteArray path = line.split(' ').value(1);
    send(socket, byPath.value(path, reply));
}

void RawHttpServer::send(QTcpSocket *socket, const Reply &chosen)
{
    written += socket->write(chosen.bytes);
    if (chosen.endless.isEmpty()) {
        if (chosen.close)
            socket->disconnectFromHost();
        return;
    }
    // Keeps the kernel's buffer topped up for as long as the client reads.
    QByteArray block;
    while (block.size() < 16 * 1024)
        block += chosen.endless;
    auto *pump = new QTimer(socket);
    pump->setInterval(1);
    connect(pump, &QTimer::timeout, socket, [this, socket, endless = block] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (socket->bytesToWrite() < 256 * 1024)
            written += socket->write(endless);
    });
    pump->start();
}
