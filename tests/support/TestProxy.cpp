/*
 * Acts as an HTTP proxy on 127.0.0.1. It reads a request head, then answers 407, tunnels CONNECT
 * to a registered server, rewrites an absolute-URL request for one, or refuses with 403. relay
 * pipes bytes both ways and ties the two sockets' disconnects together. ProxyVariables clears the
 * proxy environment variables while it lives and restores them when it is destroyed.
 */
#include "TestProxy.h"

#include <QTcpSocket>

TestProxy::TestProxy()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            client->setParent(this);
            connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
        }
    });
}

QUrl TestProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void TestProxy::readRequest(QTcpSocket *client)
{
    QByteArray &head = m_heads[client];
    head += client->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray line = head.left(head.indexOf("\r\n"));
    head.clear();
    requests.append(line);
    // Detaching the handler lets later bytes on this socket, such as a TLS handshake, reach the
    // relay instead of being parsed as a new request head.
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);

    if (wantsCredentials) {
        // Kept open, as a real proxy keeps it, for the credentials that are not coming.
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"School\"\r\n"
                      "Content-Length: 0\r\n\r\n");
        // Only this branch reattaches the handler, because only here is another request head
        // expected on the same socket.
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
        return;
    }
    const QList<QByteArray> parts = line.split(' ');
    const QByteArray method = parts.value(0);
    const QByteArray target = parts.value(1);
    if (method == "CONNECT") {
        // The host is everything before the last colon, so "a.test:443" gives "a.test". Only hosts
        // that are keys of servers get through.
        const QString host = QString::fromLatin1(target.left(target.lastIndexOf(':')));
        if (servers.contains(host)) {
            relay(client, servers.value(host), QByteArray(), "HTTP/1.1 200 Connection established\r\n\r\n");
            return;
        }
    } else {
        const QUrl address = QUrl::fromEncoded(target);
        if (servers.contains(address.host())) {
            // Only the method, path and host survive. The query, the other headers and the
            // client's HTTP version are dropped, and Connection: close makes the server end the
            // exchange.
            const QByteArray forwarded = method + ' ' + address.path(QUrl::FullyEncoded).toLatin1()
                                         + " HTTP/1.1\r\nHost: " + address.host().toLatin1()
                                         + "\r\nConnection: close\r\n\r\n";
            relay(client, servers.value(address.host()), forwarded, QByteArray());
            return;
        }
    }
    client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    client->disconnectFromHost();
}

void TestProxy::relay(QTcpSocket *client, const QUrl &server, const QByteArray &firstBytes, const QByteArray &answer)
{
    // The upstream socket is parented to the client, so it is deleted with the client.
    auto *upstream = new QTcpSocket(client);
    connect(upstream, &QTcpSocket::connected, client, [client, upstream, firstBytes, answer] {
        upstream->write(firstBytes);
        client->write(answer);
        // Whatever the client sent after its request (the start of a TLS handshake) goes on.
        upstream->write(client->readAll());
    });
    connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
    connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
        if (upstream->state() == QAbstractSocket::ConnectedState)
            upstream->write(client->readAll());
    });
    connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::disconnected, upstream, [upstream] { upstream->disconnectFromHost(); });
    connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
    // Only the port of the registered URL is used, and the connection always goes to the local
    // host.
    upstream->connectToHost(QHostAddress::LocalHost, quint16(server.port()));
}

namespace {
constexpr const char *ProxyNames[] = {"http_proxy", "https_proxy", "no_proxy", "all_proxy",
                                      "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY", "ALL_PROXY"};
}

ProxyVariables::ProxyVariables()
{
    for (const char *name : ProxyNames) {
        // The saved entry keeps both the value and whether the variable was set. A variable that
        // existed with an empty value is therefore restored as set.
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qunsetenv(name);
    }
}

ProxyVariables::~ProxyVariables()
{
    for (const Saved &saved : std::as_const(m_saved)) {
        if (saved.set)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
}

void ProxyVariables::set(const char *name, const QByteArray &value)
{
    // An empty value leaves the variable unset instead of setting it to empty.
    if (!value.isEmpty())
        qputenv(name, value);
}
