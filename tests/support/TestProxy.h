#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP proxy on 127.0.0.1, as schools have them: a request for an http address ("GET
// http://host/path") is fetched from the server the test maps that host name to, and an https
// address gets a tunnel there (CONNECT host:443), so that an address whose host name does not
// resolve is reached through the proxy alone. A host it has no server for is refused (403);
// one that wants credentials answers every request with 407.
class TestProxy : public QObject
{
    Q_OBJECT
public:
    TestProxy();

    // "http://127.0.0.1:<port>", the form of the http_proxy variable.
    QUrl url() const;

    // Host name asked for -> server ("http://127.0.0.1:<port>") that answers for it.
    QHash<QString, QUrl> servers;
    bool wantsCredentials = false;

    // Request lines received, such as "GET http://update.invalid/Updates/marvelo.xml HTTP/1.1".
    QList<QByteArray> requests;

private:
    void readRequest(QTcpSocket *client);
    void relay(QTcpSocket *client, const QUrl &server, const QByteArray &firstBytes, const QByteArray &answer);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_heads;
};

// The proxy variables for one test: all of them unset at first, put back as they were at the end.
class ProxyVariables
{
public:
    ProxyVariables();
    ~ProxyVariables();
    ProxyVariables(const ProxyVariables &) = delete;
    ProxyVariables &operator=(const ProxyVariables &) = delete;

    // Sets the variable, unless the value is empty.
    void set(const char *name, const QByteArray &value);

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> m_saved;
};
