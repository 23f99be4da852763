#include "platform/QtHttpClient.h"

#include "BuildInfo.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>

#include <utility>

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
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(QByteArray("Marvelo/") + BuildInfo::ShortVersion));

    m_reply = manager().get(request);
    // Qt reads ahead of the caller only this far; the rest waits in the kernel.
    m_reply->setReadBufferSize(maxBody + 1);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &QtHttpClient::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &QtHttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &QtHttpClient::progressed);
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
    reply->abort();
    reply->deleteLater();
    // A check is one request: no connection is kept open to the server afterwards.
    m_manager->clearConnectionCache();
}
