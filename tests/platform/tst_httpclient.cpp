// The update check's HTTP client (Qt's network stack with the program's limits around it)
// against servers that may send anything: well-formed replies of every framing, error statuses
// with Qt's codes, redirects, replies that would cost too much, servers that fall silent, TLS,
// and the desktop's proxies. Every reply of the table is sent once in one write and once a byte
// at a time, and must end the same way.
#include "Compression.h"
#include "FakeTimers.h"
#include "RawHttpServer.h"
#include "TestMain.h"
#include "TestProxy.h"
#include "platform/QtHttpClient.h"

#include <QFile>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// Drives QtHttpClient against scripted servers: RawHttpServer for plain replies and redirects,
// TlsServer for HTTPS, and TestProxy reached through the proxy environment variables. The client
// runs on FakeTimers, so its idle and total limits expire only when a test advances them. Each
// test builds a Fetch, calls get with the byte Limit, and waits on Fetch's spies until exactly one
// report, pageReceived or failed, has come. It then checks the body or the QNetworkReply error
// code. Milliseconds is declared as a metatype so it can be a column of a QTest data table.
Q_DECLARE_METATYPE(Milliseconds)

namespace {
// The limit is the caller's to choose; a small one keeps the replays a byte at a time short.
constexpr qint64 Limit = 4 * 1024;
// Marks a proxies row where any failed report passes; -1 cannot be confused with 0, which means
// received, or with a QNetworkReply error code, since those are never negative.
constexpr int AnyFailure = -1;
// Resolved against each server's base URL; replies() checks that every request line names exactly
// this path.
const QString RecordPath = QStringLiteral("/Updates/marvelo.xml");

// Frames body as HTTP/1.1 chunks of at most piece bytes, each prefixed by its length in hex, then
// adds the zero-length last chunk with no trailers. Example: the 38-byte Record with piece 7 gives
// five chunks of 7 and one of 3, and with piece 9 four chunks of 9 and one of 2. An empty body
// yields only "0\r\n\r\n". piece must be positive, or the loop never advances.
QByteArray chunked(const QByteArray &body, int piece)
{
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        // mid clamps at the end of body, so the last part may be shorter than piece.
        const QByteArray part = body.mid(at, piece);
        // Lowercase hex from QByteArray::number; a one-byte piece gives "1\r\ny\r\n", six bytes on
        // the wire per body byte.
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// 38 bytes (16 for the opening tag, 5 for the version, 17 for the closing tag); most rows expect
// it back as the body, and aDroppedRequestReportsNothing announces this length.
const QByteArray Record = "<CurrentVersion>1.2.0</CurrentVersion>";
// Status line and one header without the blank line, so rows can append their own framing headers
// before "\r\n".
const QByteArray Head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";

// The client on timers that move only when the test says, and what it reported.
struct Fetch
{
    // Declared before client, so it is constructed before the client that is built on it and
    // destroyed after it.
    FakeTimers timers;
    QtHttpClient client{timers};
    // Both spies follow client, so they attach to a fully built client.
    QSignalSpy received{&client, &HttpClient::pageReceived};
    QSignalSpy failed{&client, &HttpClient::failed};

    // The tests expect exactly one report per request; anything above 1 means the client reported
    // twice.
    int reports() const { return int(received.size() + failed.size()); }
    // Argument of the first pageReceived; an empty QByteArray when nothing was received, because
    // value() on an empty list yields default values.
    QByteArray body() const { return received.value(0).value(0).toByteArray(); }
    // First failed report's code as an int, or 0 when there is none; this matches the tables' use
    // of 0 for "received".
    int code() const { return failed.value(0).value(0).toInt(); }
};

// A server on 127.0.0.1 that speaks TLS with the test certificate (for 127.0.0.1, localhost and
// update.invalid) and answers every request with the same bytes; when cutOff, it then drops the
// connection without closing TLS, as a cut cable or a forged TCP reset would.
class TlsServer : public QObject
{
public:
    // Written in full for each complete request head the server reads.
    QByteArray reply;
    // When true, answer aborts the socket once the reply is flushed instead of closing TLS.
    bool cutOff = false;

    // Loads the test certificate and key from MARVELO_TLS_FOLDER; if either file fails to open,
    // both stay null and ready() returns false, which every user checks with QVERIFY.
    TlsServer()
    {
        QFile certificateFile(QStringLiteral(MARVELO_TLS_FOLDER "/localhost.crt"));
        QFile keyFile(QStringLiteral(MARVELO_TLS_FOLDER "/localhost.key"));
        if (certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
            certificate = QSslCertificate(certificateFile.readAll());
            key = QSslKey(keyFile.readAll(), QSsl::Rsa);
        }
        // Starts from the process default configuration as it is when the server is built, then
        // swaps in the test identity.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        m_server.setSslConfiguration(configuration);
        // Any free port on the loopback address; port() reports the one chosen.
        m_server.listen(QHostAddress::LocalHost);
        // Drains the queue in a loop, since one signal may stand for several connections; using
        // each socket as the connection context ties its handler's life to the socket.
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    bool ready() const { return !certificate.isNull() && !key.isNull() && m_server.isListening(); }

    QSslCertificate certificate;
    QSslKey key;

private:
    // Answers only once the blank line ending the request head is buffered; peek leaves the bytes
    // in place, so they accumulate across readyRead calls. Only the first 4096 bytes are searched,
    // so a longer head is never answered.
    void answer(QTcpSocket *socket)
    {
        if (!socket->peek(4096).contains("\r\n\r\n"))
            return;
        // Drops the request, and any body it carried, so a later request on the same connection is
        // answered afresh.
        socket->readAll();
        socket->write(reply);
        if (!cutOff) {
            // The normal path: pending bytes are sent first, then TLS and TCP are closed in order.
            socket->disconnectFromHost();
            return;
        }
        // Polls every 5 ms until both the plaintext and the encrypted write buffers are empty, so
        // the whole reply leaves before abort resets the connection without a TLS close. Parenting
        // the timer to the socket stops it along with the socket.
        auto *watch = new QTimer(socket);
        watch->setInterval(5);
        connect(watch, &QTimer::timeout, socket, [socket] {
            // Sockets handed out by QSslServer are QSslSockets, which makes the downcast hold.
            auto *tls = static_cast<QSslSocket *>(socket);
            if (tls->bytesToWrite() == 0 && tls->encryptedBytesToWrite() == 0)
                socket->abort();
        });
        watch->start();
    }

    QSslServer m_server;
};

}

class TestHttpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each case becomes two rows through add, one written at once and one a byte at a time, with
    // identical expectations.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Bytes the server repeats after bytes; empty for finite replies.
        QTest::addColumn<QByteArray>("endless");
        QTest::addColumn<bool>("byteByByte");
        QTest::addColumn<int>("code");   // 0: received
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endedByTime");
        const auto add = [](const char *name, const QByteArray &bytes, const QByteArray &endless, int code,
                            const QByteArray &body, bool byTime) {
            QTest::addRow("%s, in one write", name) << bytes << endless << false << code << body << byTime;
            QTest::addRow("%s, a byte at a time", name) << bytes << endless << true << code << body << byTime;
        };
        // A finite reply. body defaults to empty, which is what the failure rows leave it as.
        const auto row = [&add](const char *name, const QByteArray &bytes, int code, const QByteArray &body = {}) {
            add(name, bytes, QByteArray(), code, body, false);
        };
        // The repeated data must trip the byte Limit, so the expected code is UnknownContentError
        // and no fake time is needed.
        const auto endless = [&add](const char *name, const QByteArray &bytes, const QByteArray &repeated) {
            add(name, bytes, repeated, int(QNetworkReply::UnknownContentError), QByteArray(), false);
        };
        // Nothing in what the server sends ends these: only the time limit does.
        const auto timed = [&add](const char *name, const QByteArray &bytes, const QByteArray &repeated) {
            add(name, bytes, repeated, int(QNetworkReply::TimeoutError), QByteArray(), true);
        };
        // Exactly Limit bytes (4096). Together with the 4097-byte row below, this pins the limit
        // as inclusive.
        const QByteArray large(Limit, 'x');
        const int ok = 0;
        using E = QNetworkReply::NetworkError;

        row("with a length", RawHttpServer::answer(200, Record), ok, Record);
        row("chunked", Head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(Record, 7), ok, Record);
        // The chunk extension and the trailer are ignored; the body is only the 5 bytes "<Curr".
        row("chunked with extensions and trailers",
            Head + "Transfer-Encoding: chunked\r\n\r\n5;name=value\r\n<Curr\r\n0\r\nX-Trailer: yes\r\n\r\n", ok,
            "<Curr");
        row("to the close", Head + "Connection: close\r\n\r\n" + Record, ok, Record);
        // Bare LF line ends must be accepted like CRLF.
        row("bare line ends", "HTTP/1.1 200 OK\nContent-Length: 5\n\nhello", ok, "hello");
        // The interim 100 reply is skipped, and the final 200 is the one that counts.
        row("an interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + RawHttpServer::answer(200, Record), ok,
            Record);
        row("exactly the limit", RawHttpServer::answer(200, large), ok, large);
        // 2000 one-byte chunks put more than 12000 bytes on the wire for a 2000-byte body, so the
        // limit is measured on the decoded body, not on the framing.
        row("many small chunks", Head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(QByteArray(2000, 'y'), 1), ok,
            QByteArray(2000, 'y'));
        row("empty body", RawHttpServer::answer(200, QByteArray()), ok, QByteArray());
        row("no content", "HTTP/1.1 204 No Content\r\n\r\n", ok, QByteArray());

        // Every status but 2xx, with Qt's code where Qt has one.
        row("404", RawHttpServer::answer(404, Record), E::ContentNotFoundError);
        row("403", RawHttpServer::answer(403, Record), E::ContentAccessDenied);
        // 418 stands for a 4xx status without a Qt code of its own; the row expects
        // ProtocolInvalidOperationError.
        row("418", RawHttpServer::answer(418, Record), E::ProtocolInvalidOperationError);
        row("500", RawHttpServer::answer(500, Record), E::InternalServerError);
        row("503", RawHttpServer::answer(503, Record), E::ServiceUnavailableError);
        // Likewise for 5xx: an unknown server status is expected as UnknownServerError.
        row("599", RawHttpServer::answer(599, Record), E::UnknownServerError);
        row("300, a choice nobody makes", RawHttpServer::answer(300, Record), E::ProtocolFailure);
        // A redirect with nowhere to go fails rather than returning the "moved" body.
        row("302 without a Location", RawHttpServer::answer(302, Record), E::ProtocolUnknownError);
        row("304 to a request that asked for nothing cached", "HTTP/1.1 304 Not Modified\r\n\r\n", E::ProtocolFailure);

        // The server closes without a byte; this is the case where Qt resends, which replies()
        // allows up to four requests for.
        row("closed unanswered", QByteArray(), E::RemoteHostClosedError);
        row("closed half way through the body", Head + "Content-Length: 100\r\n\r\nshort", E::RemoteHostClosedError);
        row("closed inside the head", "HTTP/1.1 200 OK\r\nContent-Le", E::RemoteHostClosedError);
        // A non-HTTP greeting ends like an unanswered close, not like a protocol error.
        row("not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", E::RemoteHostClosedError);
        row("status of letters", "HTTP/1.1 2OO OK\r\n\r\n", E::RemoteHostClosedError);

        // Framing Qt would read one way and the server may have meant another.
        row("two lengths that disagree", Head + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!",
            E::ProtocolFailure);
        // Non-numeric lengths and conflicting lengths are all refused rather than guessed at.
        row("a length of letters", Head + "Content-Length: five\r\n\r\nhello", E::ProtocolFailure);
        row("a length and chunked",
            Head + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(Record, 9), E::ProtocolFailure);
        row("gzip, then chunked", Head + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(Record, 9),
            E::ProtocolFailure);
        row("two transfer codings in two headers",
            Head + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(Record, 9),
            E::ProtocolFailure);
        // gzip as a transfer coding with nothing to end the body is refused as framing, before any
        // decoding.
        row("an unknown transfer coding", Head + "Transfer-Encoding: gzip\r\n\r\n" + Record, E::ProtocolFailure);

        // Asked for identity; a compressed body is refused at the headers, whatever it inflates to.
        row("gzip", RawHttpServer::answer(200, Compression::compressed(Record), "Content-Encoding: gzip\r\n"),
            E::UnknownContentError);
        row("deflate",
            RawHttpServer::answer(200, Compression::compressed(Record, false), "Content-Encoding: deflate\r\n"),
            E::UnknownContentError);
        row("brotli", RawHttpServer::answer(200, Record, "Content-Encoding: br\r\n"), E::UnknownContentError);
        // The row shows that the refusal comes from the header alone: the body is never inflated.
        row("gzip inflating to 200 MB",
            RawHttpServer::answer(200, Compression::gzipZeros(200 * 1024 * 1024), "Content-Encoding: gzip\r\n"),
            E::UnknownContentError);
        // An explicit identity coding is the same as none and is accepted.
        row("identity, said aloud", RawHttpServer::answer(200, Record, "Content-Encoding: identity\r\n"), ok, Record);

        // What a reply may cost.
        row("one byte beyond the limit", RawHttpServer::answer(200, large + 'x'), E::UnknownContentError);
        // Refused on the announced length alone: the server sends no body.
        row("announced beyond the limit, nothing sent", Head + "Content-Length: 999999999999\r\n\r\n",
            E::UnknownContentError);
        // This length is larger than any 64-bit integer; it must be refused like any oversized
        // length, not wrap to a small or negative number.
        row("announced beyond any number", Head + "Content-Length: 99999999999999999999999\r\n\r\n",
            E::UnknownContentError);
        // No length and no chunks, so the body runs to the close; the fifth 1024-byte repeat
        // pushes it past the 4096-byte Limit.
        endless("endless body to the close", Head + "\r\n", QByteArray(1024, 'b'));
        endless("endless chunks", Head + "Transfer-Encoding: chunked\r\n\r\n",
                "400\r\n" + QByteArray(1024, 'c') + "\r\n");
        // The announced gigabyte is above Limit, so the row expects the same UnknownContentError
        // as the bodies that cross it.
        endless("endless body announced at 1 GB", Head + "Content-Length: 1073741824\r\n\r\n", QByteArray(1024, 'g'));
        timed("endless header lines", "HTTP/1.1 200 OK\r\n", "X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
        timed("one header line without end", "HTTP/1.1 200 OK\r\nX-Padding: ", QByteArray(1024, 'a'));
        timed("a status line without end", "HTTP/1.1 200 ", QByteArray(1024, 'O'));
        timed("endless interim answers", QByteArray(), "HTTP/1.1 100 Continue\r\n\r\n");
        // Both parts are empty, so the server never writes; only the idle limit can end the
        // request.
        timed("a silent server", QByteArray(), QByteArray());
    }

    void replies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, endless);
        QFETCH(bool, byteByByte);
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QFETCH(bool, endedByTime);
        RawHttpServer server;
        // Sets the initial bytes, the repeated bytes, a flag that is true only for rows not ended
        // by time, and the byte-at-a-time switch.
        server.reply = {bytes, endless, !endedByTime, byteByByte};
        Fetch fetch;

        // Resolving the absolute RecordPath replaces whatever path the server's URL has, while
        // keeping its host and port.
        fetch.client.get(server.url().resolved(QUrl(RecordPath)), Limit);

        if (endedByTime) {
            // Qt takes what comes and keeps waiting; only the time limit ends it.
            QTRY_COMPARE(server.requests.size(), 1);
            // For the endless rows, waits until more than 4096 bytes are out, so the client has
            // seen more than Limit of header bytes without ending the request.
            QTRY_VERIFY(endless.isEmpty() || server.written > 4096);
            QCOMPARE(fetch.reports(), 0);
            // A single advance of the idle limit must be enough; without it these rows never
            // report.
            fetch.timers.advance(QtHttpClient::IdleLimit);
        }
        // 30 s instead of the default 5 s, because the byte-at-a-time replays of the larger rows
        // take that long over the loopback.
        QTRY_COMPARE_WITH_TIMEOUT(fetch.reports(), 1, 30000);
        // Qt sends a request again, up to three times, when the connection closes unanswered.
        QVERIFY(!server.requests.isEmpty() && server.requests.size() <= 4);
        for (const QByteArray &request : std::as_const(server.requests))
            QCOMPARE(request, QByteArray("GET /Updates/marvelo.xml HTTP/1.1"));
        if (code == 0) {
            QCOMPARE(fetch.failed.size(), 0);
            QCOMPARE(fetch.body(), body);
        } else {
            QCOMPARE(fetch.received.size(), 0);
            QCOMPARE(fetch.code(), code);
        }
        // The connection is dropped at once, and nothing is reported twice.
        QTRY_VERIFY(server.clientsGone());
        // After the report, neither the idle nor the total timer may still be running.
        QCOMPARE(fetch.timers.running(), QList<qint64>{});
        // Gives late signals from the dropped connection time to arrive before the single report
        // is confirmed.
        QTest::qWait(20);
        QCOMPARE(fetch.reports(), 1);
    }

    // The request asked for, as a proxy or a server log would show it.
    void theRequestAsksForTheRecordUncompressed()
    {
        RawHttpServer server;
        // A plain 200 with the Record; the request head is what this test checks.
        server.reply = {RawHttpServer::answer(200, Record), {}, true};
        Fetch fetch;
        fetch.client.get(server.url().resolved(QUrl(RecordPath)), Limit);
        QTRY_COMPARE(fetch.reports(), 1);
        QCOMPARE(server.heads.size(), 1);
        // Lowercased so the header names match in any case. The surrounding CRLFs make each check
        // match a whole header line, not the tail of another header or part of a value.
        const QByteArray head = server.heads.constFirst().toLower();
        QVERIFY2(head.contains("\r\naccept-encoding: identity\r\n"), head.constData());
        QVERIFY2(head.contains("\r\nuser-agent: marvelo/1.1.0\r\n"), head.constData());
        QVERIFY2(head.contains("\r\nconnection: close\r\n"), head.constData());
    }

    // No progress for the idle limit ends a request; a header byte is no progress, the end of
    // the headers and a byte of the body are.
    void silenceEndsTheRequestAtTheIdleLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Milliseconds>("sentAt");
        QTest::addColumn<Milliseconds>("endsAt");
        // Rows give the fake time at which the bytes are sent and the fake time at which the
        // timeout must fire.
        const Milliseconds idle = QtHttpClient::IdleLimit;
        QTest::newRow("a silent server") << QByteArray() << 0ms << idle;
        QTest::newRow("silent half way through the headers")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: te") << 4000ms << idle;
        QTest::newRow("silent half way through the body")
            << QByteArray(Head + "Content-Length: 100\r\n\r\n<Update>") << 4000ms << 4000ms + idle;
        QTest::newRow("silent after a chunk")
            << QByteArray(Head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n") << 9000ms << 9000ms + idle;
    }

    void silenceEndsTheRequestAtTheIdleLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Milliseconds, sentAt);
        QFETCH(Milliseconds, endsAt);
        RawHttpServer server;
        // The server sends nothing at first; the test pushes the row's bytes later with send.
        server.reply = {QByteArray(), {}, false};
        Fetch fetch;
        fetch.client.get(server.url().resolved(QUrl(RecordPath)), Limit);
        QTRY_COMPARE(server.requests.size(), 1);

        // The fake clock reaches sentAt before the bytes go out, so any restart of the idle
        // deadline is measured from sentAt.
        fetch.timers.advance(sentAt);
        server.send(bytes);
        if (endsAt != QtHttpClient::IdleLimit) {
            // The client has taken the bytes once its idle limit has moved on.
            QTRY_COMPARE(fetch.timers.running(), (QList<qint64>{endsAt.count(), QtHttpClient::TotalLimit.count()}));
        } else {
            // Nothing visible changes for these rows, so a short real wait lets the client take
            // the bytes.
            QTest::qWait(50);
        }
        // Stops 1 ms short of endsAt; for the body row this is 4000 ms plus the idle limit minus 1
        // ms, and no report may have come yet.
        fetch.timers.advance(endsAt - sentAt - 1ms);
        QTest::qWait(20);
        QCOMPARE(fetch.reports(), 0);

        // The last millisecond must fire the timeout.
        fetch.timers.advance(1ms);
        QTRY_COMPARE(fetch.reports(), 1);
        QCOMPARE(fetch.code(), int(QNetworkReply::TimeoutError));
        QTRY_VERIFY(server.clientsGone());
    }

    // A server that sends a byte every few seconds keeps the idle limit away, not the total one.
    void aTrickleEndsAtTheTotalLimit()
    {
        RawHttpServer server;
        server.reply = {Head + "Transfer-Encoding: chunked\r\n\r\n", {}, false};
        Fetch fetch;
        fetch.client.get(server.url().resolved(QUrl(RecordPath)), Limit);
        QTRY_COMPARE(server.requests.size(), 1);
        const Milliseconds total = QtHttpClient::TotalLimit;
        // Both deadlines start counting from fake time 0.
        QTRY_COMPARE(fetch.timers.running(), (QList<qint64>{QtHttpClient::IdleLimit.count(), total.count()}));

        // One body byte every 5000 ms; no report between sends shows that the idle limit is longer
        // than 5000 ms.
        for (Milliseconds at = 5000ms; at < total; at += 5000ms) {
            fetch.timers.advance(5000ms);
            server.send("1\r\nx\r\n");
            // The idle deadline moves to at plus IdleLimit, while the total deadline stays fixed.
            // Once the idle deadline passes the total one, it sorts after it, hence the min and
            // max.
            const qint64 idleEnd = (at + QtHttpClient::IdleLimit).count();
            const qint64 totalEnd = total.count();
            QTRY_COMPARE(fetch.timers.running(),
                         (QList<qint64>{std::min(idleEnd, totalEnd), std::max(idleEnd, totalEnd)}));
            QCOMPARE(fetch.reports(), 0);
        }
        // The step that reaches the total deadline. The check below only holds if TotalLimit is a
        // multiple of 5000 ms, for example 60 s, after sends at 5 s to 55 s.
        fetch.timers.advance(5000ms);
        QTRY_COMPARE(fetch.reports(), 1);
        QCOMPARE(fetch.code(), int(QNetworkReply::TimeoutError));
        QCOMPARE(fetch.timers.now.count(), total.count());
    }

    void redirects_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<int>("hops");
        QTest::addColumn<int>("code");
        // A relative Location is resolved against the URL that redirected.
        QTest::newRow("relative, once") << QByteArray("/moved.xml") << 1 << 0;
        QTest::newRow("five times") << QByteArray("/moved.xml") << 5 << 0;
        // Five hops succeed and a sixth fails, which pins the client's redirect limit at five.
        QTest::newRow("six times is too many")
            << QByteArray("/moved.xml") << 6 << int(QNetworkReply::TooManyRedirectsError);
        QTest::newRow("to another scheme")
            << QByteArray("ftp://127.0.0.1/record") << 1 << int(QNetworkReply::ProtocolUnknownError);
        // A redirect to a local file must not be followed any more than one to ftp.
        QTest::newRow("to a file") << QByteArray("file:///etc/passwd") << 1 << int(QNetworkReply::ProtocolUnknownError);
    }

    void redirects()
    {
        QFETCH(QByteArray, location);
        QFETCH(int, hops);
        QFETCH(int, code);
        RawHttpServer server;
        QByteArray path = RecordPath.toLatin1();
        // Builds the chain: RecordPath points to /hop0, each hop to the next, and the last hop to
        // location. With 2 hops, RecordPath goes to /hop0, /hop0 goes to /moved.xml, and
        // /moved.xml gets server.reply.
        for (int i = 0; i < hops; ++i) {
            const QByteArray next = i + 1 < hops ? "/hop" + QByteArray::number(i) : location;
            server.byPath.insert(path, {RawHttpServer::answer(302, "moved", "Location: " + next + "\r\n"), {}, true});
            path = next;
        }
        // The answer for a path not in byPath, which includes the final /moved.xml.
        server.reply = {RawHttpServer::answer(200, Record), {}, true};
        Fetch fetch;

        fetch.client.get(server.url().resolved(QUrl(RecordPath)), Limit);

        QTRY_COMPARE(fetch.reports(), 1);
        if (code == 0)
            QCOMPARE(fetch.body(), Record);
        else
            QCOMPARE(fetch.code(), code);
    }

    // The real update server speaks HTTPS: only a certificate the system trusts is accepted, a
    // redirect never leads to plain http, and a body cut off below TLS is no record.
    void https_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<int>("code");
        // Over TLS this body ends only when the connection closes.
        const QByteArray toTheClose = Head + "Connection: close\r\n\r\n" + Record;
        QTest::newRow("trusted") << true << RawHttpServer::answer(200, Record) << false << 0;
        QTest::newRow("trusted, to the close") << true << toTheClose << false << 0;
        QTest::newRow("not trusted") << false << RawHttpServer::answer(200, Record) << false
                                     << int(QNetworkReply::SslHandshakeFailedError);
        QTest::newRow("redirected to http")
            << true << RawHttpServer::answer(302, "moved", "Location: http://127.0.0.1:9/Updates/marvelo.xml\r\n")
            << false << int(QNetworkReply::InsecureRedirectError);
    }

    void https()
    {
        QFETCH(bool, trusted);
        QFETCH(QByteArray, reply);
        QFETCH(bool, cutOff);
        QFETCH(int, code);
        // Without a TLS backend no row can run, so the test is skipped rather than failed.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        TlsServer server;
        QVERIFY(server.ready());
        server.reply = reply;
        server.cutOff = cutOff;
        // The guard restores the process default configuration even when a failing QCOMPARE
        // returns early, so later tests do not trust the test certificate.
        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        auto restore = qScopeGuard([&systemDefault] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
        if (trusted) {
            QSslConfiguration withOurs = systemDefault;
            // Trust comes only through the default configuration, so the untrusted row must fail
            // the handshake.
            withOurs.addCaCertificate(server.certificate);
            QSslConfiguration::setDefaultConfiguration(withOurs);
        }
        Fetch fetch;

        fetch.client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/Updates/marvelo.xml").arg(server.port())), Limit);

        // 20 s allows for the TLS handshake with the real timers.
        QTRY_COMPARE_WITH_TIMEOUT(fetch.reports(), 1, 20000);
        if (code == 0)
            QCOMPARE(fetch.body(), Record);
        else
            QCOMPARE(fetch.code(), code);
    }

    // The desktop's proxy, as schools and care homes have it: the update host need not resolve
    // where the program runs, only at the proxy.
    void proxies_data()
    {
        QTest::addColumn<QByteArray>("httpProxy");    // "proxy": the test's proxy
        QTest::addColumn<QByteArray>("httpsProxy");   // the same
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<QString>("address");   // "server": the test's own server
        QTest::addColumn<bool>("wantsCredentials");
        QTest::addColumn<QByteArray>("proxySaw");   // the request line, or nothing
        QTest::addColumn<int>("code");              // 0: received
        // The .invalid domain is reserved and never resolves, so only the proxy can reach it.
        const QString unresolvable = QStringLiteral("http://update.invalid");
        const QString unresolvableTls = QStringLiteral("https://update.invalid");
        const QByteArray none;
        // Through an http proxy, the request line carries the absolute URL.
        QTest::newRow("http_proxy: a host only the proxy knows")
            << QByteArray("proxy") << none << none << unresolvable << false
            << QByteArray("GET http://update.invalid/Updates/marvelo.xml HTTP/1.1") << 0;
        // Which is why the other tests reach their servers on 127.0.0.1 whatever proxy is set.
        QTest::newRow("http_proxy: never for the loopback address")
            << QByteArray("proxy") << none << none << QStringLiteral("server") << false << none << 0;
        // Straight to a host that does not resolve: a failure, whatever the resolver says.
        QTest::newRow("no_proxy names the host: never through the proxy")
            << QByteArray("proxy") << none << QByteArray("localhost,update.invalid") << unresolvable << false << none
            << AnyFailure;
        QTest::newRow("no_proxy names the domain")
            << QByteArray("proxy") << QByteArray("proxy") << QByteArray(".invalid") << unresolvableTls << false << none
            << AnyFailure;
        // An https request goes through the proxy as a CONNECT tunnel to port 443, the https
        // default.
        QTest::newRow("https_proxy alone: https through a tunnel")
            << none << QByteArray("proxy") << none << unresolvableTls << false
            << QByteArray("CONNECT update.invalid:443 HTTP/1.1") << 0;
        QTest::newRow("a proxy that wants credentials")
            << QByteArray("proxy") << none << none << unresolvable << true
            << QByteArray("GET http://update.invalid/Updates/marvelo.xml HTTP/1.1")
            << int(QNetworkReply::ProxyAuthenticationRequiredError);
        QTest::newRow("a proxy that wants credentials, for https")
            << none << QByteArray("proxy") << none << unresolvableTls << true
            << QByteArray("CONNECT update.invalid:443 HTTP/1.1")
            << int(QNetworkReply::ProxyAuthenticationRequiredError);
    }

    void proxies()
    {
        QFETCH(QByteArray, httpProxy);
        QFETCH(QByteArray, httpsProxy);
        QFETCH(QByteArray, noProxy);
        QFETCH(QString, address);
        QFETCH(bool, wantsCredentials);
        QFETCH(QByteArray, proxySaw);
        QFETCH(int, code);
        // The https rows need TLS; the http rows still run.
        if (address.startsWith(QLatin1String("https")) && !QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        RawHttpServer server;
        server.reply = {RawHttpServer::answer(200, Record), {}, true};
        // Built and checked for every row, since some rows send the tunnel to it.
        TlsServer tlsServer;
        QVERIFY(tlsServer.ready());
        tlsServer.reply = RawHttpServer::answer(200, Record);
        TestProxy proxy;
        proxy.wantsCredentials = wantsCredentials;
        // The proxy forwards requests for these host names to the plain server.
        proxy.servers.insert(QStringLiteral("update.invalid"), server.url());
        proxy.servers.insert(QStringLiteral("127.0.0.1"), server.url());
        // For the https rows, update.invalid is pointed at the TLS server instead.
        if (address.startsWith(QLatin1String("https")))
            proxy.servers.insert(QStringLiteral("update.invalid"),
                                 QUrl(QStringLiteral("https://127.0.0.1:%1").arg(tlsServer.port())));
        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        auto restore = qScopeGuard([&systemDefault] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
        QSslConfiguration withOurs = systemDefault;
        withOurs.addCaCertificate(tlsServer.certificate);
        // Trusting the test certificate lets the TLS through the tunnel succeed; the certificate
        // covers update.invalid.
        QSslConfiguration::setDefaultConfiguration(withOurs);

        ProxyVariables environment;
        const QByteArray proxyAddress = proxy.url().toEncoded();
        // An empty column leaves the variable without a proxy address.
        environment.set("http_proxy", httpProxy.isEmpty() ? QByteArray() : proxyAddress);
        environment.set("https_proxy", httpsProxy.isEmpty() ? QByteArray() : proxyAddress);
        environment.set("no_proxy", noProxy);
        const QUrl base = address == QLatin1String("server") ? server.url() : QUrl(address);
        proxySaw.replace("PORT", QByteArray::number(server.url().port()));
        Fetch fetch;

        fetch.client.get(base.resolved(QUrl(RecordPath)), Limit);

        // Answered without the time limit's help: a request for credentials is no reason to wait.
        QTRY_COMPARE_WITH_TIMEOUT(fetch.reports(), 1, 20000);
        // For the rows where the host is reached directly, any failure passes, whatever code the
        // resolver gives.
        if (code == AnyFailure)
            QCOMPARE(fetch.failed.size(), 1);
        else
            QCOMPARE(fetch.code(), code);
        if (code == 0)
            QCOMPARE(fetch.body(), Record);
        // The proxy must have seen exactly the expected request line, or no request at all.
        QCOMPARE(proxy.requests, proxySaw.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{proxySaw});
        // The fake clock never moved, so no limit played a part in the outcome.
        QCOMPARE(fetch.timers.now.count(), 0);
        // Nothing asked the user for a password.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void aDroppedRequestReportsNothing_data()
    {
        QTest::addColumn<bool>("byAnotherRequest");
        QTest::newRow("aborted") << false;
        QTest::newRow("replaced by the next request") << true;
    }

    void aDroppedRequestReportsNothing()
    {
        QFETCH(bool, byAnotherRequest);
        RawHttpServer server;
        // Its answer under way, then a pause.
        server.reply = {Head + "Content-Length: 38\r\n\r\n<Current", {}, false};
        RawHttpServer silent;
        // This server never answers, so the replacing request stays pending while the checks run.
        silent.reply = {QByteArray(), {}, false};
        Fetch fetch;
        fetch.client.get(server.url().resolved(QUrl(RecordPath)), Limit);
        // Waits until the first reply has begun, so the request is dropped mid-body.
        QTRY_VERIFY(server.written > 0);

        // A second get stands in for an abort of the first request.
        if (byAnotherRequest)
            fetch.client.get(silent.url().resolved(QUrl(RecordPath)), Limit);
        else
            fetch.client.abort();

        // The first server's connection must close in both rows.
        QTRY_VERIFY(server.clientsGone());
        QTRY_COMPARE(silent.requests.size(), byAnotherRequest ? 1 : 0);
        // Gives any late report from the dropped request time to arrive.
        QTest::qWait(100);
        QCOMPARE(fetch.reports(), 0);
        // Only the next request's limits run.
        QCOMPARE(fetch.timers.running().size(), byAnotherRequest ? 2 : 0);
    }
};

MARVELO_TEST_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
