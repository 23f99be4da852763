/*
 * Accepts local connections and gathers each socket's request head up to the blank line. It
 * records the head, then sends the reply for the request path, or the default reply. Plain replies
 * go out in one write. Endless and byte-by-byte replies are driven by a timer owned by the socket,
 * which stops when the client leaves. written counts every byte handed to sockets.
 */
#include "RawHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

RawHttpServer::RawHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parenting the socket to the server ties its life to the server, and m_sockets keeps
            // it for send and clientsGone.
            socket->setParent(this);
            // Each write leaves as a segment of its own rather than waiting to be merged.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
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

void RawHttpServer::send(const QByteArray &bytes, bool close)
{
    for (QTcpSocket *socket : std::as_const(m_sockets)) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        written += socket->write(bytes);
        if (close)
            socket->disconnectFromHost();
    }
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
    // The saved head includes any bytes read past the blank line. Clearing it lets a later request
    // on the same socket start fresh.
    heads.append(head);
    head.clear();
    requests.append(line);
    const QByteArray path = line.split(' ').value(1);
    // byPath is keyed by the exact second token, for example "/a" from "GET /a HTTP/1.1". Any
    // other path gets reply.
    start(socket, byPath.value(path, reply));
}

void RawHttpServer::start(QTcpSocket *socket, const Reply &chosen)
{
    if (!chosen.byteByByte) {
        written += socket->write(chosen.bytes);
        if (chosen.endless.isEmpty()) {
            if (chosen.close)
                socket->disconnectFromHost();
            return;
        }
    }
    // Keeps the kernel's buffer topped up for as long as the client reads, or hands out one
    // byte at a time.
    QByteArray block;
    // The endless bytes are repeated until the block reaches 16 KiB. For example, a 5000-byte
    // pattern gives a 20000-byte block. With no endless bytes the block stays empty.
    while (!chosen.endless.isEmpty() && block.size() < 16 * 1024)
        block += chosen.endless;
    auto *pump = new QTimer(socket);
    pump->setInterval(chosen.byteByByte ? 0 : 1);
    connect(pump, &QTimer::timeout, socket,
            [this, socket, pump, chosen, block, first = chosen.byteByByte ? chosen.bytes : QByteArray(),
             at = qsizetype(0)]() mutable {
                if (socket->state() != QAbstractSocket::ConnectedState) {
                    pump->stop();
                    return;
                }
                // Skipping this tick while 256 KiB are still queued keeps memory bounded when the
                // client reads slowly.
                if (socket->bytesToWrite() >= 256 * 1024)
                    return;
                if (!chosen.byteByByte) {
                    written += socket->write(block);
                    return;
                }
                if (at < first.size()) {
                    written += socket->write(first.constData() + at++, 1);
                    socket->flush();
                    return;
                }
                if (block.isEmpty()) {
                    pump->stop();
                    if (chosen.close)
                        socket->disconnectFromHost();
                    return;
                }
                // After the first bytes, at keeps counting, so (at minus first.size()) modulo the
                // block size walks the endless pattern byte by byte for as long as the client
                // stays.
                written += socket->write(block.constData() + (at++ - first.size()) % block.size(), 1);
                socket->flush();
            });
    pump->start();
}
