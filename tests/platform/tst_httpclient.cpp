// The update check's HTTP client against a server that may send anything: well-formed replies of
// every framing, error statuses with Qt's codes, redirects, and replies that would cost too much
// (endless headers, endless bodies, compression bombs), refused at the limit with the
// connection dropped.
#include "Compression.h"
#include "RawHttpServer.h"
#include "TestMain.h"
#include "platform/QtHttpClient.h"

#include <QFile>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {
constexpr qint64 Limit = 64 * 1024;

QByteArray chunked(const QByteArray &body, int piece)
{
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        const QByteArray part = body.mid(at, piece);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

const QByteArray Record = "<CurrentVersion>1.2.0</CurrentVersion>";
const QByteArray Head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
}

class TestHttpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("endless");
        QTest::addColumn<int>("code");   // 0: received
        QTest::addColumn<QByteArray>("body");
        const auto row = [](const char *name, const QByteArray &bytes, int code, const QByteArray &body = {}) {
            QTest::newRow(name) << bytes << QByteArray() << code << body;
        };
        const auto endless = [](const char *name, const QByteArray &bytes, const QByteArray &repeated) {
            QTest::newRow(name) << bytes << repeated << int(QNetworkReply::UnknownContentError) << QByteArray();
        };
        const QByteArray large(Limit, 'x');
        const int ok = 0;
        using E = QNetworkReply::NetworkError;

        row("with a length", RawHttpServer::answer(200, Record), ok, Record);
        row("chunked", Head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(Record, 7), ok, Record);
        row("chunked with extensions and trailers",
            Head + "Transfer-Encoding: chunked\r\n\r\n5;name=value\r\n<Curr\r\n0\r\nX-Trailer: yes\r\n\r\n", ok,
            "<Curr");
        row("to the close", Head + "Connection: close\r\n\r\n" + Record, ok, Record);
        row("bare line ends", "HTTP/1.1 200 OK\nContent-Length: 5\n\nhello", ok, "hello");
        row("an interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + RawHttpServer::answer(200, Record), ok,
            Record);
        row("gzip", RawHttpServer::answer(200, Compression::compressed(Record), "Content-Encoding: gzip\r\n"), ok,
            Record);
        row("deflate",
            RawHttpServer::answer(200, Compression::compressed(Record, false), "Content-Encoding: deflate\r\n"), ok,
            Record);
        row("gzip, chunked",
            Head + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n"
                + chunked(Compression::compressed(Record), 5),
            ok, Record);
        row("exactly the limit", RawHttpServer::answer(200, large), ok, large);
        row("empty body", RawHttpServer::answer(200, QByteArray()), ok, QByteArray());
        row("no content", "HTTP/1.1 204 No Content\r\n\r\n", ok, QByteArray());

        row("404", RawHttpServer::answer(404, Record), E::ContentNotFoundError);
        row("403", RawHttpServer::answer(403, Record), E::ContentAccessDenied);
        row("418", RawHttpServer::answer(418, Record), E::UnknownContentError);
        row("500", RawHttpServer::answer(500, Record), E::InternalServerError);
        row("503", RawHttpServer::answer(503, Record), E::ServiceUnavailableError);
        row("599", RawHttpServer::answer(599, Record), E::UnknownServerError);
        row("closed unanswered", QByteArray(), E::RemoteHostClosedError);
        row("closed half way through the body", Head + "Content-Length: 100\r\n\r\nshort", E::RemoteHostClosedError);
        row("closed inside the head", "HTTP/1.1 200 OK\r\nContent-Le", E::RemoteHostClosedError);
        row("not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", E::ProtocolFailure);
        row("status of letters", "HTTP/1.1 2OO OK\r\n\r\n", E::ProtocolFailure);
        row("two lengths that disagree", Head + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!",
            E::ProtocolFailure);
        row("chunk size of letters", Head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
            E::ProtocolFailure);
        row("unknown transfer encoding", Head + "Transfer-Encoding: gzip\r\n\r\n" + Record, E::ProtocolFailure);
        row("corrupt gzip", RawHttpServer::answer(200, "\x1f\x8b\x08\x00garbage garbage", "Content-Encoding: gzip\r\n"),
            E::ProtocolFailure);
        row("cut-off gzip",
            RawHttpServer::answer(200, Compression::compressed(Record).chopped(6), "Content-Encoding: gzip\r\n"),
            E::ProtocolFailure);
        row("unknown content encoding", RawHttpServer::answer(200, Record, "Content-Encoding: br\r\n"),
            E::UnknownContentError);

        // What a reply may cost.
        row("one byte beyond the limit", RawHttpServer::answer(200, large + 'x'), E::UnknownContentError);
        row("announced beyond the limit, nothing sent", Head + "Content-Length: 999999999999\r\n\r\n",
            E::UnknownContentError);
        row("a chunk announced beyond the limit", Head + "Transfer-Encoding: chunked\r\n\r\nfffffffff\r\n",
            E::UnknownContentError);
        row("a chunk size line without end", Head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray(4096, '0'),
            E::UnknownContentError);
        row("many tiny chunks", Head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(QByteArray(8000, 'y'), 1),
            E::UnknownContentError);
        row("gzip that inflates to 60 MB",
            RawHttpServer::answer(200, Compression::gzipZeros(60 * 1024 * 1024), "Content-Encoding: gzip\r\n"),
            E::UnknownContentError);
        row("gzip that inflates to 200 MB",
            RawHttpServer::answer(200, Compression::gzipZeros(200 * 1024 * 1024), "Content-Encoding: gzip\r\n"),
            E::UnknownContentError);
        endless("endless header lines", "HTTP/1.1 200 OK\r\n", "X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
        endless("one header line without end", "HTTP/1.1 200 OK\r\nX-Padding: ", QByteArray(1024, 'a'));
        endless("a status line without end", "HTTP/1.1 200 ", QByteArray(1024, 'O'));
        endless("endless body to the close", Head + "\r\n", QByteArray(1024, 'b'));
        endless("endless chunks", Head + "Transfer-Encoding: chunked\r\n\r\n",
                "400\r\n" + QByteArray(1024, 'c') + "\r\n");
        endless("endless interim answers", QByteArray(), "HTTP/1.1 100 Continue\r\n\r\n");
    }

    void replies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, endless);
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        RawHttpServer server;
        server.reply = {bytes, endless, true};
        QtHttpClient client;
        QSignalSpy received(&client, &HttpClient::pageReceived);
        QSignalSpy failed(&client, &HttpClient::failed);

        client.get(server.url().resolved(QUrl(QStringLiteral("/Updates/marvelo.xml"))), Limit);

        QTRY_COMPARE_WITH_TIMEOUT(received.size() + failed.size(), 1, 20000);
        QCOMPARE(server.requests, QList<QByteArray>{"GET /Updates/marvelo.xml HTTP/1.1"});
        if (code == 0) {
            QCOMPARE(failed.size(), 0);
            QCOMPARE(received.constFirst().constFirst().toByteArray(), body);
        } else {
            QCOMPARE(received.size(), 0);
            QCOMPARE(failed.constFirst().constFirst().toInt(), code);
        }
        // The connection is dropped at once; nothing more is taken than the limits allow.
        QTRY_VERIFY(server.clientsGone());
        QVERIFY(client.bytesTaken() <= QtHttpClient::MaxHeaderBytes + Limit + QtHttpClient::MaxFramingBytes + 1);
        QTest::qWait(20);
        QCOMPARE(received.size() + failed.size(), 1);
    }

    void redirectsAreFollowed_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<int>("hops");
        QTest::addColumn<int>("code");
        QTest::newRow("relative, once") << QByteArray("/moved.xml") << 1 << 0;
        QTest::newRow("five times") << QByteArray("/moved.xml") << 5 << 0;
        QTest::newRow("six times is too many")
            << QByteArray("/moved.xml") << 6 << int(QNetworkReply::TooManyRedirectsError);
        QTest::newRow("to another scheme")
            << QByteArray("ftp://127.0.0.1/record") << 1 << int(QNetworkReply::ProtocolUnknownError);
    }

    void redirectsAreFollowed()
    {
        QFETCH(QByteArray, location);
        QFETCH(int, hops);
        QFETCH(int, code);
        RawHttpServer server;
        QByteArray path = "/Updates/marvelo.xml";
        for (int i = 0; i < hops; ++i) {
            const QByteArray next = i + 1 < hops ? "/hop" + QByteArray::number(i) : location;
            server.byPath.insert(path, {RawHttpServer::answer(302, "moved", "Location: " + next + "\r\n"), {}, true});
            path = next;
        }
        server.reply = {RawHttpServer::answer(200, Record), {}, true};
        QtHttpClient client;
        QSignalSpy received(&client, &HttpClient::pageReceived);
        QSignalSpy failed(&client, &HttpClient::failed);

        client.get(server.url().resolved(QUrl(QStringLiteral("/Updates/marvelo.xml"))), Limit);

        QTRY_COMPARE(received.size() + failed.size(), 1);
        if (code == 0)
            QCOMPARE(received.constFirst().constFirst().toByteArray(), Record);
        else
            QCOMPARE(failed.constFirst().constFirst().toInt(), code);
    }

    // The real update server speaks HTTPS: a certificate the system trusts is accepted, any
    // other refused as a failed handshake.
    void httpsWithATrustedCertificateOnly_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted") << true;
        QTest::newRow("not trusted") << false;
    }

    void httpsWithATrustedCertificateOnly()
    {
        QFETCH(bool, trusted);
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QFile certificateFile(QStringLiteral(MARVELO_TLS_FOLDER "/localhost.crt"));
        QFile keyFile(QStringLiteral(MARVELO_TLS_FOLDER "/localhost.key"));
        QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(certificateFile.readAll());
        const QSslKey key(keyFile.readAll(), QSsl::Rsa);
        QVERIFY(!certificate.isNull() && !key.isNull());

        QSslServer server;
        QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
        serverConfiguration.setLocalCertificate(certificate);
        serverConfiguration.setPrivateKey(key);
        server.setSslConfiguration(serverConfiguration);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->peek(4096).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    socket->write(RawHttpServer::answer(200, Record));
                    socket->disconnectFromHost();
                });
            }
        });

        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        auto restore = qScopeGuard([&systemDefault] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
        if (trusted) {
            QSslConfiguration withOurs = systemDefault;
            withOurs.addCaCertificate(certificate);
            QSslConfiguration::setDefaultConfiguration(withOurs);
        }
        QtHttpClient client;
        QSignalSpy received(&client, &HttpClient::pageReceived);
        QSignalSpy failed(&client, &HttpClient::failed);
        client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/Updates/marvelo.xml").arg(server.serverPort())), Limit);

        QTRY_COMPARE_WITH_TIMEOUT(received.size() + failed.size(), 1, 20000);
        if (trusted)
            QCOMPARE(received.constFirst().constFirst().toByteArray(), Record);
        else
            QCOMPARE(failed.constFirst().constFirst().toInt(), int(QNetworkReply::SslHandshakeFailedError));
    }

    void aDroppedRequestReportsNothing()
    {
        RawHttpServer server;
        server.reply = {Head + "\r\n", QByteArray(1024, 'w'), true};
        QtHttpClient client;
        QSignalSpy received(&client, &HttpClient::pageReceived);
        QSignalSpy failed(&client, &HttpClient::failed);
        client.get(server.url(), Limit);
        QTRY_VERIFY(!server.requests.isEmpty());
        client.abort();
        QTRY_VERIFY(server.clientsGone());
        QTest::qWait(50);
        QCOMPARE(received.size() + failed.size(), 0);
    }
};

MARVELO_TEST_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
