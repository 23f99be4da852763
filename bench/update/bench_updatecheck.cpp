// Serves hostile replies on 127.0.0.1 and fetches each with the update check's client (Qt's
// QNetworkAccessManager and the limits the client puts around it, on real timers), printing the
// resident memory the fetch added at its peak and 3 s after it had ended (the server still
// sending), the processor time and the wall time it took, and how it ended. Each server runs in
// a child process (this program, started with --serve <case>), so that the figures are the
// client's alone.
#include "Compression.h"
#include "platform/QtHttpClient.h"
#include "platform/QtTimers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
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
    quint16 port() const { return m_server.serverPort(); }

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

QList<Hostile> cases()
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray record = "<Update><CurrentVersion>1.1.0</CurrentVersion><Free>Yes</Free></Update>";
    QByteArray manyHeaders = head;
    for (int i = 0; i < 7000; ++i)
        manyHeaders += "X-Line-" + QByteArray::number(i) + ": value\r\n";
    manyHeaders += "Content-Length: " + QByteArray::number(record.size()) + "\r\n\r\n" + record;
    return {
        {"a good record", head + "Content-Length: " + QByteArray::number(record.size()) + "\r\n\r\n" + record, {}},
        {"endless header lines", head, "X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
        {"a header line without end", head + "X-Padding: ", QByteArray(1024, 'a')},
        {"endless record to the close", head + "\r\n", QByteArray(1024, 'r')},
        {"endless chunks", head + "Transfer-Encoding: chunked\r\n\r\n", "400\r\n" + QByteArray(1024, 'c') + "\r\n"},
        {"record announced at 1 GB", head + "Content-Length: 1073741824\r\n\r\n", QByteArray(1024, 'g')},
        {"gzip inflating to 200 MB",
         head + "Content-Encoding: gzip\r\nConnection: close\r\n\r\n" + Compression::gzipZeros(200 << 20),
         {}},
        {"7,000 header lines, 70 bytes a write", manyHeaders, {}, 70},
        {"a silent server", {}, {}, 0, true},
        {"a body that stalls", head + "Content-Length: 100\r\n\r\n<Update>", {}, 0, true},
    };
}

int serve(int index)
{
    Server server;
    server.reply = cases().value(index);
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--serve")
        return serve(QByteArray(argv[2]).toInt());

    std::printf("%-38s %10s %11s %8s %8s  %s\n", "reply", "peak (KB)", "3 s on (KB)", "CPU ms", "ms", "outcome");
    QtTimers timers;
    const QList<Hostile> all = cases();
    for (int index = 0; index < all.size(); ++index) {
        QProcess server;
        server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), QString::number(index)});
        if (!server.waitForReadyRead(60000))
            return 1;
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/Updates/marvelo.xml")
                           .arg(QString::fromLatin1(server.readLine().trimmed())));

        auto *client = new QtHttpClient(timers, &app);
        QString outcome;
        QEventLoop loop;
        QObject::connect(client, &HttpClient::failed, &loop, [&](int code) {
            outcome = QStringLiteral("refused, code %1").arg(code);
            loop.quit();
        });
        QObject::connect(client, &HttpClient::pageReceived, &loop, [&](const QByteArray &body) {
            outcome = QStringLiteral("received %1 bytes").arg(body.size());
            loop.quit();
        });
        const qint64 before = residentKb();
        qint64 peak = before;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, &sample, [&] { peak = std::max(peak, residentKb()); });
        sample.start(20);
        QTimer::singleShot(GiveUpMs, &loop, [&] {
            outcome = QStringLiteral("still waiting after %1 s").arg(GiveUpMs / 1000);
            loop.quit();
        });
        const qint64 cpuBefore = processorMs();
        QElapsedTimer clock;
        clock.start();
        client->get(url, Limit);
        loop.exec();
        const qint64 ms = clock.elapsed();
        const qint64 cpu = processorMs() - cpuBefore;
        peak = std::max(peak, residentKb());
        delete client;
        // Whatever Qt dropped with the request is gone once its deferred deletions have run, and
        // nothing of the request may still be at work while the server goes on.
        QEventLoop settle;
        QTimer::singleShot(3000, &settle, &QEventLoop::quit);
        settle.exec();
        std::printf("%-38s %10lld %11lld %8lld %8lld  %s\n", all[index].name, peak - before, residentKb() - before, cpu,
                    ms, qPrintable(outcome));
        std::fflush(stdout);
        server.kill();
        server.waitForFinished();
    }
    return 0;
}
