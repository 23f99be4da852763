#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

// Serves one fixed body with status 200 to every GET on 127.0.0.1, so that a bad update record
// reaches the Update window the way a real one does: as bytes of an HTTP reply.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    bool listen();
    // Scheme, host and port of the server.
    QUrl url() const;
    void setBody(const QByteArray &body) { m_body = body; }

private:
    void answer();

    QTcpServer m_server;
    QByteArray m_body;
};
