// Serves hostile replies on 127.0.0.1 and fetches them with the program's HTTP client and with
// Qt's QNetworkAccessManager, printing the resident memory the fetch added and how it ended.
#include "Compression.h"
#include "platform/QtHttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
constexpr qint64 Limit = 64 * 1024;
constexpr int GiveUpMs = 5000;

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct Hostile
{
    const char *name;
    QByteArray first;
    QByteArray endless;
};

// Answers every connection with the reply, then the endless part for as long as the client reads.
class Server : public QObject
{
public:
    Hostile reply;
    Server()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write(reply.first);
                    if (reply.endless.isEmpty()) {
                        socket->disconnectFromHost();
                        return;
                    }
                    QByteArray block;
                    while (block.size() < 64 * 1024)
                        block += reply.endless;
                    auto *pump = new QTimer(socket);
                    pump->setInterval(0);
                    connect(pump, &QTimer::timeout, socket, [socket, block] {
                        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20))
                            socket->write(block);
                    });
                    pump->start();
                });
            }
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/Updates/marvelo.xml").arg(m_server.serverPort()));
    }

private:
    QTcpServer m_server;
};

// Runs the loop until done() or the time is up; returns the peak growth of resident memory.
qint64 measure(const std::function<void(const std::function<void(QString)> &)> &fetch, QString *outcome, qint64 *ms)
{
    const qint64 before = residentKb();
    qint64 peak = before;
    bool finished = false;
    QElapsedTimer clock;
    clock.start();
    fetch([&](const QString &what) {
        *outcome = what;
        finished = true;
    });
    while (!finished && clock.elapsed() < GiveUpMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        peak = std::max(peak, residentKb());
    }
    *ms = clock.elapsed();
    if (!finished)
        *outcome = QStringLiteral("still waiting after %1 s").arg(GiveUpMs / 1000);
    return peak - before;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const Hostile cases[] = {
        {"endless header lines", head, "X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
        {"endless record to the close", head + "\r\n", QByteArray(1024, 'r')},
        {"gzip inflating to 200 MB",
         head + "Content-Encoding: gzip\r\nConnection: close\r\n\r\n" + Compression::gzipZeros(200 << 20),
         QByteArray()},
        {"gzip inflating to 60 MB",
         head + "Content-Encoding: gzip\r\nConnection: close\r\n\r\n" + Compression::gzipZeros(60 << 20), QByteArray()},
    };
    std::printf("%-30s %-22s %12s %8s  %s\n", "reply", "client", "memory (KB)", "ms", "outcome");
    for (const Hostile &hostile : cases) {
        Server server;
        server.reply = hostile;
        QString outcome;
        qint64 ms = 0;
        auto *client = new QtHttpClient(&app);
        qint64 grown = measure(
            [&](const std::function<void(QString)> &done) {
                QObject::connect(client, &HttpClient::failed, client,
                                 [done](int code) { done(QStringLiteral("refused, code %1").arg(code)); });
                QObject::connect(client, &HttpClient::pageReceived, client, [done](const QByteArray &body) {
                    done(QStringLiteral("received %1 bytes").arg(body.size()));
                });
                client->get(server.url(), Limit);
            },
            &outcome, &ms);
        delete client;
        std::printf("%-30s %-22s %12lld %8lld  %s\n", hostile.name, "Marvelo's client", grown, ms, qPrintable(outcome));

        QNetworkAccessManager manager;
        QNetworkReply *reply = nullptr;
        grown = measure(
            [&](const std::function<void(QString)> &done) {
                reply = manager.get(QNetworkRequest(server.url()));
                reply->setReadBufferSize(Limit + 1);
                QObject::connect(reply, &QNetworkReply::finished, reply, [done, reply] {
                    done(reply->error() == QNetworkReply::NoError
                             ? QStringLiteral("received %1 bytes").arg(reply->readAll().size())
                             : QStringLiteral("error %1").arg(int(reply->error())));
                });
            },
            &outcome, &ms);
        if (reply) {
            QObject::disconnect(reply, nullptr, nullptr, nullptr);
            reply->abort();
            reply->deleteLater();
        }
        std::printf("%-30s %-22s %12lld %8lld  %s\n", hostile.name, "QNetworkAccessManager", grown, ms,
                    qPrintable(outcome));
        QCoreApplication::processEvents();
        std::fflush(stdout);
    }
    return 0;
}
