/*
 * Answers every loopback connection with the stored body as an HTTP 200 XML reply, then closes the
 * connection. The constructor routes newConnection to answer, which serves each pending socket
 * once its request headers are complete.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::answer);
}

bool LocalHttpServer::listen()
{
    // No port is given, so the system picks a free one; url reports it only after this succeeds.
    return m_server.listen(QHostAddress::LocalHost);
}

QUrl LocalHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void LocalHttpServer::answer()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The request is not looked at: every path gets the body, once its headers are in.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Waits for the blank line that ends the headers. peek leaves the bytes buffered, so a
            // later readyRead sees the whole request.
            if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                return;
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            socket->disconnectFromHost();
        });
    }
}
