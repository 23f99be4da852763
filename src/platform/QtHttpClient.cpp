#include "platform/QtHttpClient.h"

#include "BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>

#include <utility>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
bool isDecimal(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Qt 6.4's network thread reads a reply's status line and headers a byte at a time, in a loop
// that ends only when the socket has nothing more to give: a server that sends header lines
// faster than that loop takes them keeps the thread from ever coming back to its event loop, so
// it never sees an abort, and the header it keeps growing takes up to a megabyte or so a second
// for as long as the server goes on. Shutting the connection down in the kernel dries the socket up:
// the loop ends, and the thread closes the connection as the abort asks. These helpers find the
// connection by what the client knows of it: a TCP socket opened since the request started,
// connected to the port of the server or of the proxy Qt was to use.
#ifdef Q_OS_LINUX
template<typename Visit> void forEachSocket(Visit visit)
{
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : descriptors) {
        bool ok = false;
        const int descriptor = name.toInt(&ok);
        if (!ok)
            continue;
        char target[64] = {};
        const QByteArray path = QFile::encodeName(QStringLiteral("/proc/self/fd/") + name);
        const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
        const QByteArray link(target, length > 0 ? length : 0);
        if (link.startsWith("socket:["))
            visit(descriptor, link.mid(8).chopped(1).toULongLong());
    }
}

int peerPort(int descriptor)
{
    int type = 0;
    int listening = 0;
    socklen_t size = sizeof type;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
        return -1;
    size = sizeof listening;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening)
        return -1;
    sockaddr_storage peer{};
    socklen_t peerSize = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0)
        return -1;
    if (peer.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port);
    if (peer.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port);
    return -1;
}
#endif

QSet<quint64> openSockets()
{
    QSet<quint64> sockets;
#ifdef Q_OS_LINUX
    forEachSocket([&sockets](int, quint64 inode) { sockets.insert(inode); });
#endif
    return sockets;
}

void shutDownConnections(const QSet<quint64> &before, const QSet<int> &ports)
{
#ifdef Q_OS_LINUX
    forEachSocket([&](int descriptor, quint64 inode) {
        if (!before.contains(inode) && ports.contains(peerPort(descriptor)))
            ::shutdown(descriptor, SHUT_RDWR);
    });
#else
    Q_UNUSED(before);
    Q_UNUSED(ports);
#endif
}

// The ports Qt may connect to for the address: the server's, or the proxies' for it.
QSet<int> portsFor(const QUrl &url)
{
    QSet<int> ports{url.port(url.scheme() == QLatin1String("https") ? 443 : 80)};
    for (const QNetworkProxy &proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
        if (proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy)
            ports.insert(proxy.port());
    }
    return ports;
}
}

QtHttpClient::QtHttpClient(Timers &timers, QObject *parent)
    : HttpClient(parent)
    , m_idle(timers.make())
    , m_total(timers.make())
{
    connect(m_idle.get(), &Timer::timeout, this, [this] { fail(QNetworkReply::TimeoutError); });
    connect(m_total.get(), &Timer::timeout, this, [this] { fail(QNetworkReply::TimeoutError); });
}

QtHttpClient::~QtHttpClient()
{
    abort();
}

QNetworkAccessManager &QtHttpClient::manager()
{
    if (!m_manager) {
        // The proxies the desktop has: Qt reads them through libproxy on Debian (the
        // http_proxy, https_proxy and no_proxy variables, the desktop's settings, a PAC file).
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        m_manager = new QNetworkAccessManager(this);
    }
    return *m_manager;
}

void QtHttpClient::get(const QUrl &url, qint64 maxBody)
{
    abort();
    m_maxBody = maxBody;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        fail(QNetworkReply::ProtocolUnknownError);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // One small record: HTTP/2 would bring nothing but another parser to trust.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Uncompressed, so that the bytes counted are the bytes sent and nothing can inflate.
    request.setRawHeader("Accept-Encoding", "identity");
    // A check is one request: no connection is kept open to the server afterwards.
    request.setRawHeader("Connection", "close");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(QByteArray("Marvelo/") + BuildInfo::ShortVersion));

    QNetworkAccessManager &network = manager();
    m_headersIn = false;
    m_socketsBefore = openSockets();
    m_ports = portsFor(url);
    m_reply = network.get(request);
    // Qt reads ahead of the caller only this far; the rest waits in the kernel.
    m_reply->setReadBufferSize(maxBody + 1);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &QtHttpClient::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &QtHttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &next) {
        m_headersIn = false;
        m_ports.unite(portsFor(next));
        progressed();
    });
    connect(m_reply, &QNetworkReply::finished, this, &QtHttpClient::onFinished);
    // No answer to QNetworkAccessManager::proxyAuthenticationRequired or authenticationRequired:
    // left unanswered, a request for credentials ends the request with Qt's error code.
    m_idle->start(IdleLimit);
    m_total->start(TotalLimit);
}

void QtHttpClient::abort()
{
    ++m_serial;
    dropReply();
}

void QtHttpClient::onMetaData()
{
    m_headersIn = true;
    if (acceptHeaders())
        progressed();
}

bool QtHttpClient::acceptHeaders()
{
    // Asked for identity: a compressed body is one nobody asked for (and may be a bomb).
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        fail(QNetworkReply::UnknownContentError);
        return false;
    }
    // Qt decodes chunked framing only and would hand over any other transfer coding as it
    // came; with a length as well, Qt would believe the length.
    const bool hasLength = m_reply->hasRawHeader("Content-Length");
    if (m_reply->hasRawHeader("Transfer-Encoding")) {
        const QList<QByteArray> codings = m_reply->rawHeader("Transfer-Encoding").toLower().split(',');
        for (const QByteArray &coding : codings) {
            if (coding.trimmed() != "chunked" || hasLength) {
                fail(QNetworkReply::ProtocolFailure);
                return false;
            }
        }
    }
    if (hasLength) {
        // Two lengths come as one list; Qt would take the first.
        const QByteArray length = m_reply->rawHeader("Content-Length").trimmed();
        if (!isDecimal(length)) {
            fail(QNetworkReply::ProtocolFailure);
            return false;
        }
        if (length.size() > 18 || length.toLongLong() > m_maxBody) {
            fail(QNetworkReply::UnknownContentError);
            return false;
        }
    }
    return true;
}

void QtHttpClient::onReadyRead()
{
    if (takeBody())
        progressed();
}

bool QtHttpClient::takeBody()
{
    // One byte beyond the limit is enough to refuse; the rest is never read.
    m_body += m_reply->read(m_maxBody + 1 - m_body.size());
    if (m_body.size() > m_maxBody) {
        fail(QNetworkReply::UnknownContentError);
        return false;
    }
    return true;
}

void QtHttpClient::onFinished()
{
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->error());
        return;
    }
    // Qt reports statuses of 400 and above itself; a redirect it did not follow (a 300, a 302
    // without a Location) or an interim answer left at the end is no record either.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        fail(QNetworkReply::ProtocolFailure);
        return;
    }
    if (takeBody())
        succeed();
}

void QtHttpClient::progressed()
{
    m_idle->start(IdleLimit);
}

void QtHttpClient::succeed()
{
    QByteArray body = std::exchange(m_body, QByteArray());
    dropReply();
    // Reported from the event loop, never from inside the reply's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, body = std::move(body), serial = m_serial] {
            if (serial == m_serial)
                Q_EMIT pageReceived(body);
        },
        Qt::QueuedConnection);
}

void QtHttpClient::fail(int code)
{
    dropReply();
    QMetaObject::invokeMethod(
        this,
        [this, code, serial = m_serial] {
            if (serial == m_serial)
                Q_EMIT failed(code);
        },
        Qt::QueuedConnection);
}

void QtHttpClient::dropReply()
{
    m_idle->stop();
    m_total->stop();
    m_body.clear();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    // Never QNetworkAccessManager::clearConnectionCache() here: it waits up to 5 s for Qt's
    // network thread, which a server sending endless headers keeps busy.
    if (!m_headersIn)
        shutDownConnections(m_socketsBefore, m_ports);
    reply->abort();
    reply->deleteLater();
}
