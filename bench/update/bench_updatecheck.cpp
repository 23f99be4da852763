// Serves hostile replies on 127.0.0.1 and fetches each with the update check's client (Qt's
// QNetworkAccessManager and the limits the client puts around it, on real timers), printing the
// resident memory the fetch added at its peak and once it had ended, the processor time and the
// wall time it took, and how it ended.
#include "Compression.h"
#include "platform/QtHttpClient.h"
#include "platform/QtTimers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {
constexpr qint64 Limit = 64 * 1024;
constexpr int GiveUpMs = 40'000;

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

qint64 processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

struct Hostile
{
    const char *name;
    QByteArray first;
    QByteArray endless;   // sent over and over after the first bytes, if not empty
    int pieceBytes = 0;   // when not 0, everything goes out in pieces this small, 1 ms apart
    bool holds = false;   // after the first bytes, the connection stays open and quiet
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
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/Updates/marvelo.xml").arg(m_server.serverPort()));
    }

private:
    void answer(QTcpSocket *socket)
    {
        socket->readAll();
        if (reply.pieceBytes > 0) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            auto *pump = new QTimer(socket);
            pump->setInterval(1);
            connect(pump, &QTimer::timeout, socket, [this, socket, pump, at = qsizetype(0)]() mutable {
                if (at >= reply.first.size()) {
                    pump->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(reply.first.mid(at, reply.pieceBytes));
                at += reply.pieceBytes;
            });
            pump->start();
            return;
        }
        socket->write(reply.first);
        if (reply.holds)
            return;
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
    }

    QTcpServer m_server;
};
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray record = "<Update><CurrentVersion>1.1.0</CurrentVersion><Free>Yes</Free></Update>";
    QByteArray manyHeaders = head;
    for (int i = 0; i < 7000; ++i)
        manyHeaders += "X-Line-" + QByteArray::number(i) + ": value\r\n";
    manyHeaders += "Content-Length: " + QByteArray::number(record.size()) + "\r\n\r\n" + record;

    const Hostile cases[] = {
        {"a good record", head + "Content-Length: 72\r\n\r\n" + record, {}},
        {"endless header lines", head, "X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
        {"a header line without end", head + "X-Padding: ", QByteArray(1024, 'a')},
        {"endless record to the close", head + "\r\n", QByteArray(1024, 'r')},
        {"endless chunks", head + "Transfer-Encoding: chunked\r\n\r\n", "400\r\n" + QByteArray(1024, 'c') + "\r\n"},
        {"record announced at 1 GB", head + "Content-Length: 1073741824\r\n\r\n", QByteArray(1024, 'g')},
        {"gzip inflating to 200 MB",
         head + "Content-Encoding: gzip\r\nConnection: close\r\n\r\n" + Compression::gzipZeros(200 << 20),
         {}},
        {"7,000 header lines, 7 bytes a write", manyHeaders, {}, 7},
        {"a silent server", {}, {}, 0, true},
        {"a body that stalls", head + "Content-Length: 100\r\n\r\n<Update>", {}, 0, true},
    };
    std::printf("%-36s %10s %10s %8s %8s  %s\n", "reply", "peak (KB)", "after (KB)", "CPU ms", "ms", "outcome");
    QtTimers timers;
    for (const Hostile &hostile : cases) {
        Server server;
        server.reply = hostile;
        auto *client = new QtHttpClient(timers, &app);
        QString outcome;
        bool finished = false;
        QObject::connect(client, &HttpClient::failed, client, [&](int code) {
            outcome = QStringLiteral("refused, code %1").arg(code);
            finished = true;
        });
        QObject::connect(client, &HttpClient::pageReceived, client, [&](const QByteArray &body) {
            outcome = QStringLiteral("received %1 bytes").arg(body.size());
            finished = true;
        });
        const qint64 before = residentKb();
        qint64 peak = before;
        const qint64 cpuBefore = processorMs();
        QElapsedTimer clock;
        clock.start();
        client->get(server.url(), Limit);
        while (!finished && clock.elapsed() < GiveUpMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            peak = std::max(peak, residentKb());
        }
        const qint64 ms = clock.elapsed();
        const qint64 cpu = processorMs() - cpuBefore;
        if (!finished)
            outcome = QStringLiteral("still waiting after %1 s").arg(GiveUpMs / 1000);
        delete client;
        // Whatever Qt dropped with the request is gone once its deferred deletions have run.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::printf("%-36s %10lld %10lld %8lld %8lld  %s\n", hostile.name, peak - before, residentKb() - before, cpu,
                    ms, qPrintable(outcome));
        std::fflush(stdout);
    }
    return 0;
}
