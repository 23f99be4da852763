#include "platform/QtHttpClient.h"

#include "BuildInfo.h"

#include <QNetworkReply>
#include <QSslSocket>
#include <QTcpSocket>

#include <zlib.h>

#include <utility>

// Inflates a gzip or zlib stream piece by piece, never to more than the caller allows.
struct Inflater
{
    enum class Result {
        Ok,
        Corrupt,
        TooLarge
    };

    z_stream stream{};
    bool ready = false;
    bool ended = false;

    Inflater() { ready = inflateInit2(&stream, 15 + 32) == Z_OK; }   // 32: either header, detected
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    Result feed(const QByteArray &in, QByteArray &out, qint64 limit)
    {
        if (!ready)
            return Result::Corrupt;
        if (ended)
            return Result::Ok;   // whatever follows the end of the stream is not looked at
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        char buffer[16 * 1024];
        for (;;) {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            const int result = inflate(&stream, Z_NO_FLUSH);
            const qint64 produced = qint64(sizeof buffer - stream.avail_out);
            if (out.size() + produced > limit)
                return Result::TooLarge;
            out.append(buffer, produced);
            if (result == Z_STREAM_END) {
                ended = true;
                return Result::Ok;
            }
            if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
                return Result::Ok;   // all input taken; more may come
            if (result != Z_OK)
                return Result::Corrupt;
        }
    }
};

namespace {
constexpr qint64 MaxLineBytes = 1024;
constexpr qint64 SocketBufferBytes = 16 * 1024;

int errorFor(int status)
{
    switch (status) {
    case 400:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status < 500 ? QNetworkReply::UnknownContentError : QNetworkReply::UnknownServerError;
    }
}

int errorFor(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyConnectionRefusedError:
        return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError:
        return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError:
        return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::ProxyProtocolError:
        return QNetworkReply::UnknownProxyError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// A line of the head or of the chunk framing, without its line end; either CR LF or LF ends it.
qsizetype lineEnd(const QByteArray &bytes, qsizetype *length)
{
    const qsizetype at = bytes.indexOf('\n');
    if (at < 0)
        return -1;
    *length = at > 0 && bytes[at - 1] == '\r' ? at - 1 : at;
    return at + 1;
}

bool parseDecimal(const QByteArray &text, qint64 *value)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}
}

QtHttpClient::QtHttpClient(QObject *parent)
    : HttpClient(parent)
{
}

QtHttpClient::~QtHttpClient()
{
    dropSocket();
}

void QtHttpClient::get(const QUrl &url, qint64 maxBody)
{
    abort();
    m_maxBody = maxBody;
    m_redirects = 0;
    start(url);
}

void QtHttpClient::abort()
{
    ++m_serial;
    dropSocket();
    m_phase = Phase::Idle;
    m_pending.clear();
    m_body.clear();
    m_inflater.reset();
}

void QtHttpClient::start(const QUrl &url)
{
    m_url = url;
    m_phase = Phase::Head;
    m_pending.clear();
    m_body.clear();
    m_inflater.reset();
    m_taken = m_headTaken = m_rawBody = m_framing = 0;
    m_length = -1;
    m_chunkLeft = 0;
    m_status = 0;
    m_chunked = m_untilClose = false;

    const bool secure = url.scheme() == QLatin1String("https");
    if (!secure && url.scheme() != QLatin1String("http")) {
        fail(QNetworkReply::ProtocolUnknownError);
        return;
    }
    if (secure && !QSslSocket::supportsSsl()) {
        fail(QNetworkReply::SslHandshakeFailedError);
        return;
    }
    QTcpSocket *socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    // Qt reads ahead of us into its own buffer; keep that small too.
    socket->setReadBufferSize(SocketBufferBytes);
    connect(socket, &QAbstractSocket::readyRead, this, &QtHttpClient::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &QtHttpClient::onDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &QtHttpClient::onSocketError);
    if (secure) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        connect(ssl, &QSslSocket::encrypted, this, &QtHttpClient::onConnected);
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        connect(socket, &QAbstractSocket::connected, this, &QtHttpClient::onConnected);
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
}

void QtHttpClient::onConnected()
{
    if (!m_socket)
        return;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: Marvelo/"
                               + QByteArray(BuildInfo::ShortVersion)
                               + "\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nConnection: close\r\n\r\n";
    m_socket->write(request);
}

void QtHttpClient::onReadyRead()
{
    const quint64 serial = m_serial;
    const qint64 limit = MaxHeaderBytes + m_maxBody + MaxFramingBytes;
    while (m_socket && serial == m_serial && m_phase != Phase::Done && m_phase != Phase::Idle) {
        const QByteArray bytes = m_socket->read(std::min<qint64>(SocketBufferBytes, limit - m_taken + 1));
        if (bytes.isEmpty())
            return;
        m_taken += bytes.size();
        if (m_taken > limit) {
            fail(QNetworkReply::UnknownContentError);
            return;
        }
        m_pending += bytes;
        if (!parse())
            return;
    }
}

bool QtHttpClient::parse()
{
    for (;;) {
        switch (m_phase) {
        case Phase::Idle:
        case Phase::Done:
            return false;
        case Phase::Head: {
            qsizetype length = 0;
            qsizetype from = 0;
            // The head ends at the first empty line.
            for (;;) {
                const qsizetype next = lineEnd(m_pending.mid(from), &length);
                if (next < 0) {
                    if (m_headTaken + m_pending.size() > MaxHeaderBytes) {
                        fail(QNetworkReply::UnknownContentError);
                        return false;
                    }
                    return true;
                }
                if (length == 0) {
                    const QByteArray head = m_pending.left(from);
                    m_pending.remove(0, from + next);
                    m_headTaken += from + next;
                    if (m_headTaken > MaxHeaderBytes) {
                        fail(QNetworkReply::UnknownContentError);
                        return false;
                    }
                    if (!parseHead(head))
                        return false;
                    break;
                }
                from += next;
            }
            break;
        }
        case Phase::Body: {
            if (m_untilClose) {
                const QByteArray bytes = std::exchange(m_pending, QByteArray());
                return takeBody(bytes);
            }
            const qint64 take = std::min<qint64>(m_pending.size(), m_length - m_rawBody);
            if (!takeBody(m_pending.left(take)))
                return false;
            m_pending.remove(0, take);
            if (m_rawBody < m_length)
                return true;
            finish();
            return false;
        }
        case Phase::ChunkSize: {
            qsizetype length = 0;
            const qsizetype next = lineEnd(m_pending, &length);
            if (next < 0) {
                if (m_pending.size() > MaxLineBytes) {
                    fail(QNetworkReply::UnknownContentError);
                    return false;
                }
                return true;
            }
            QByteArray sizeText = m_pending.left(length);
            m_pending.remove(0, next);
            m_framing += next;
            const qsizetype extension = sizeText.indexOf(';');
            if (extension >= 0)
                sizeText.truncate(extension);
            sizeText = sizeText.trimmed();
            bool ok = false;
            const qint64 size = sizeText.size() <= 15 ? sizeText.toLongLong(&ok, 16) : -1;
            if (!ok || size < 0) {
                fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            if (m_framing > MaxFramingBytes || size > m_maxBody) {
                fail(QNetworkReply::UnknownContentError);
                return false;
            }
            m_chunkLeft = size;
            m_phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
            break;
        }
        case Phase::ChunkData: {
            const qint64 take = std::min<qint64>(m_pending.size(), m_chunkLeft);
            if (!takeBody(m_pending.left(take)))
                return false;
            m_pending.remove(0, take);
            m_chunkLeft -= take;
            if (m_chunkLeft > 0)
                return true;
            m_phase = Phase::ChunkEnd;
            break;
        }
        case Phase::ChunkEnd:
        case Phase::Trailer: {
            qsizetype length = 0;
            const qsizetype next = lineEnd(m_pending, &length);
            if (next < 0) {
                if (m_pending.size() > MaxLineBytes) {
                    fail(QNetworkReply::UnknownContentError);
                    return false;
                }
                return true;
            }
            m_pending.remove(0, next);
            m_framing += next;
            if (m_framing > MaxFramingBytes) {
                fail(QNetworkReply::UnknownContentError);
                return false;
            }
            if (m_phase == Phase::ChunkEnd) {
                if (length != 0) {
                    fail(QNetworkReply::ProtocolFailure);
                    return false;
                }
                m_phase = Phase::ChunkSize;
            } else if (length == 0) {
                finish();
                return false;
            }
            break;
        }
        }
    }
}

bool QtHttpClient::parseHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> statusLine = lines.value(0).split(' ');
    qint64 status = 0;
    if (!statusLine.value(0).startsWith("HTTP/1.") || !parseDecimal(statusLine.value(1), &status) || status < 100
        || status > 599) {
        fail(QNetworkReply::ProtocolFailure);
        return false;
    }
    // An interim answer ("100 Continue"): the real head follows.
    if (status < 200 && status != 101)
        return true;
    if (status == 101) {
        fail(QNetworkReply::ProtocolFailure);
        return false;
    }
    m_status = int(status);

    QByteArray location;
    QByteArray encoding;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length") {
            qint64 length = 0;
            if (!parseDecimal(value, &length) || (m_length >= 0 && m_length != length)) {
                fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            m_length = length;
        } else if (name == "transfer-encoding") {
            const QByteArray last = value.split(',').constLast().trimmed().toLower();
            if (last != "chunked" && last != "identity") {
                fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            m_chunked = last == "chunked";
        } else if (name == "content-encoding") {
            encoding = value.toLower();
        } else if (name == "location") {
            location = value;
        }
    }

    if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && !location.isEmpty()) {
        const QUrl target = m_url.resolved(QUrl::fromEncoded(location));
        if (!target.isValid()
            || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))) {
            fail(QNetworkReply::ProtocolUnknownError);
        } else if (m_url.scheme() == QLatin1String("https") && target.scheme() == QLatin1String("http")) {
            fail(QNetworkReply::InsecureRedirectError);
        } else if (++m_redirects > MaxRedirects) {
            fail(QNetworkReply::TooManyRedirectsError);
        } else {
            dropSocket();
            start(target);
        }
        return false;
    }
    if (status >= 400) {
        fail(errorFor(int(status)));
        return false;
    }

    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        m_inflater = std::make_unique<Inflater>();
    } else if (!encoding.isEmpty() && encoding != "identity") {
        fail(QNetworkReply::UnknownContentError);
        return false;
    }
    if (status == 204 || status == 304 || m_length == 0) {
        finish();
        return false;
    }
    if (m_chunked) {
        m_length = -1;
        m_phase = Phase::ChunkSize;
        return true;
    }
    if (m_length > m_maxBody) {
        fail(QNetworkReply::UnknownContentError);
        return false;
    }
    m_untilClose = m_length < 0;
    m_phase = Phase::Body;
    return true;
}

bool QtHttpClient::takeBody(const QByteArray &bytes)
{
    m_rawBody += bytes.size();
    if (m_rawBody > m_maxBody) {
        fail(QNetworkReply::UnknownContentError);
        return false;
    }
    if (!m_inflater) {
        m_body += bytes;
        return true;
    }
    switch (m_inflater->feed(bytes, m_body, m_maxBody)) {
    case Inflater::Result::Ok:
        return true;
    case Inflater::Result::TooLarge:
        fail(QNetworkReply::UnknownContentError);
        return false;
    case Inflater::Result::Corrupt:
        break;
    }
    fail(QNetworkReply::ProtocolFailure);
    return false;
}

void QtHttpClient::onDisconnected()
{
    // Whatever arrived before the close is read first.
    onReadyRead();
    if (m_phase == Phase::Body && m_untilClose)
        finish();
    else if (m_phase != Phase::Done && m_phase != Phase::Idle)
        fail(QNetworkReply::RemoteHostClosedError);
}

void QtHttpClient::onSocketError(QAbstractSocket::SocketError error)
{
    // A closed connection is judged by what had arrived before it (onDisconnected).
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    if (m_phase != Phase::Done && m_phase != Phase::Idle)
        fail(errorFor(error));
}

void QtHttpClient::finish()
{
    if (m_inflater && m_rawBody > 0 && !m_inflater->ended) {
        fail(QNetworkReply::ProtocolFailure);
        return;
    }
    m_phase = Phase::Done;
    dropSocket();
    const QByteArray body = std::exchange(m_body, QByteArray());
    m_inflater.reset();
    // Reported from the event loop, never from inside the socket's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, body, serial = m_serial] {
            if (serial == m_serial)
                Q_EMIT pageReceived(body);
        },
        Qt::QueuedConnection);
}

void QtHttpClient::fail(int code)
{
    m_phase = Phase::Done;
    dropSocket();
    m_pending.clear();
    m_body.clear();
    m_inflater.reset();
    QMetaObject::invokeMethod(
        this,
        [this, code, serial = m_serial] {
            if (serial == m_serial)
                Q_EMIT failed(code);
        },
        Qt::QueuedConnection);
}

void QtHttpClient::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
