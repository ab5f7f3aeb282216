#include "modules/network/QtReplyReader.h"

#include "modules/network/NetworkLog.h"
#include "modules/network/QtRequestSender.h"

#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <limits>

namespace {

void limitReadBuffer(QNetworkReply* reply)
{
    reply->setReadBufferSize(QtReplyReader::windowBytes);
}

void holdUpFor(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(milliseconds);
}

} // namespace

QtReplyReader::QtReplyReader(const HttpRequest& request, const HttpHoldUps& holdUps)
    : m_maximumBytes(request.maximumReplyBytes), m_holdUps(holdUps), m_firstUrl(request.url), m_request(request)
{
}

QtReplyReader::~QtReplyReader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        delete m_reply;
    }
}

void QtReplyReader::start(QNetworkAccessManager* manager)
{
    m_manager = manager;
    send(m_request);
}

void QtReplyReader::send(const HttpRequest& request)
{
    m_request = request;
    m_redirect.reset();
    m_statusSeen = false;
    m_dropped = 0;
    m_cutShort = false;
    QNetworkReply* reply = QtRequestSender::send(m_manager, request);
    m_reply = reply;
    // Qt started a request without a body inside that call, and starts one with a body from the
    // next queued call: each is given its size right after, once. Qt hands each size to its own
    // thread as an event, and drops one given before the start.
    const int holdUp = m_holdUps.beforeReadBufferMilliseconds;
    if (QtRequestSender::startsWithinSend(request)) {
        holdUpFor(holdUp);
        limitReadBuffer(reply);
    } else {
        QMetaObject::invokeMethod(reply, [reply, holdUp] {
            holdUpFor(holdUp);
            limitReadBuffer(reply);
        }, Qt::QueuedConnection);
    }
    connect(reply, &QNetworkReply::metaDataChanged, this, &QtReplyReader::takeHead);
    connect(reply, &QNetworkReply::readyRead, this, &QtReplyReader::read);
    connect(reply, &QNetworkReply::uploadProgress, this, &QtReplyReader::uploaded);
    connect(reply, &QNetworkReply::finished, this, &QtReplyReader::end);
}

bool QtReplyReader::moves()
{
    if (!m_statusSeen) {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return false;
        m_statusSeen = true;
        if (HttpRedirect::moves(status.toInt()))
            m_redirect = HttpRedirect::follow(m_request, status.toInt(), m_reply->rawHeader("Location"), m_hops);
    }
    return m_redirect.has_value();
}

void QtReplyReader::takeHead()
{
    if (!moves()) {
        emit headArrived(state());
        return;
    }
    // A refused redirect's body is of no use: the request ends here.
    if (m_redirect->refusal != HttpRedirect::Refusal::None && m_reply->isRunning())
        m_reply->abort();
}

void QtReplyReader::taken(qint64 bytes)
{
    m_waiting -= bytes;
    read();
}

void QtReplyReader::abort()
{
    m_aborted = true;
    if (m_reply)
        m_reply->abort();
}

void QtReplyReader::read()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    if (moves()) {
        // A redirect's own body is nobody's; one that goes on is cut and followed at once.
        m_dropped += m_reply->skip(m_reply->bytesAvailable());
        if (m_dropped > windowBytes) {
            m_cutShort = true;
            m_reply->abort();
        }
        return;
    }
    if (handOnPastTheBound()) {
        // Qt stops reading now.
        m_reply->abort();
        return;
    }
    while (m_waiting < windowBytes && m_reply->bytesAvailable() > 0)
        handOn(takeAvailable(windowBytes - m_waiting));
}

void QtReplyReader::end()
{
    if (!m_aborted && moves()) {
        const HttpRedirect::Step step = *m_redirect;
        if (step.refusal != HttpRedirect::Refusal::None) {
            // Where it came from without its query, which may carry a key.
            const QString from = m_request.url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
            qCInfo(lcNetwork).noquote() << "a redirect from" << from << "was refused, reason" << int(step.refusal);
            emit ended(refused(step.refusal));
            return;
        }
        if (m_reply->error() == QNetworkReply::NoError || m_cutShort) {
            follow(step.next);
            return;
        }
    }
    if (!moves() && m_reply->isOpen() && !handOnPastTheBound())
        handOn(takeAvailable(std::numeric_limits<qint64>::max()));
    emit ended(state());
}

void QtReplyReader::follow(const HttpRequest& next)
{
    QNetworkReply* moved = m_reply;
    moved->disconnect(this);
    ++m_hops;
    const int wait = HttpRedirect::waitBeforeHopMs(m_hops);
    if (wait <= 0) {
        moved->deleteLater();
        send(next);
        heldUpAfterRedirect();
        return;
    }
    // The moving answer stays the current one meanwhile: an abort ends the request from it.
    QTimer::singleShot(wait, this, [this, moved, next] {
        moved->deleteLater();
        if (m_aborted) {
            QtReplyState cancelled = state();
            cancelled.error = QNetworkReply::OperationCanceledError;
            cancelled.errorString = QStringLiteral("Operation canceled");
            cancelled.contentLength = QVariant();
            emit ended(cancelled);
            return;
        }
        send(next);
        heldUpAfterRedirect();
    });
}

void QtReplyReader::heldUpAfterRedirect()
{
    holdUpFor(m_holdUps.afterRedirectMilliseconds);
    if (m_holdUps.afterRedirect)
        m_holdUps.afterRedirect();
}

bool QtReplyReader::handOnPastTheBound()
{
    if (m_maximumBytes <= 0 || m_handedOn + m_reply->bytesAvailable() <= m_maximumBytes)
        return false;
    // Qt may hold far more than the bound when this thread could not run for a while: the caller
    // is given one byte past it, enough to see the answer pass its bound and end it, and no more.
    handOn(takeAvailable(m_maximumBytes + 1 - m_handedOn));
    return true;
}

QByteArray QtReplyReader::takeAvailable(qint64 most)
{
    const qint64 size = qMin(most, m_reply->bytesAvailable());
    return size > 0 ? m_reply->read(size) : QByteArray();
}

void QtReplyReader::handOn(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    m_handedOn += bytes.size();
    m_waiting += bytes.size();
    emit bytesArrived(bytes);
}

QtReplyState QtReplyReader::state() const
{
    QtReplyState state;
    state.requestUrl = m_firstUrl;
    state.url = m_reply->url();
    state.error = int(m_reply->error());
    state.errorString = m_reply->errorString();
    state.httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    state.contentLength = m_reply->header(QNetworkRequest::ContentLengthHeader);
    state.headers = m_reply->rawHeaderPairs();
    return state;
}

QtReplyState QtReplyReader::refused(HttpRedirect::Refusal refusal) const
{
    QtReplyState state = this->state();
    switch (refusal) {
    case HttpRedirect::Refusal::TooManyHops:
        state.error = QNetworkReply::TooManyRedirectsError;
        state.errorString = QStringLiteral("Too many redirects");
        break;
    case HttpRedirect::Refusal::BodyToOtherOrigin:
        state.error = QNetworkReply::InsecureRedirectError;
        state.errorString = QStringLiteral("Redirect of a request with a body to another origin");
        break;
    case HttpRedirect::Refusal::LessSafe:
        state.error = QNetworkReply::InsecureRedirectError;
        state.errorString = QStringLiteral("Insecure redirect from https to http");
        break;
    case HttpRedirect::Refusal::NoAddress:
        state.error = QNetworkReply::ProtocolUnknownError;
        state.errorString = QStringLiteral("Redirect without an address");
        break;
    case HttpRedirect::Refusal::NotHttp:
    case HttpRedirect::Refusal::None:
        state.error = QNetworkReply::ProtocolUnknownError;
        state.errorString = QStringLiteral("Redirect to an address that is not http or https");
        break;
    }
    // What came with the refused answer is not the caller's answer.
    state.contentLength = QVariant();
    return state;
}
