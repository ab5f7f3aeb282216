#include "modules/network/QtHttpReply.h"

#include <QNetworkReply>

#include <utility>

static_assert(int(HttpReply::NoError) == QNetworkReply::NoError);
static_assert(int(HttpReply::ConnectionRefusedError) == QNetworkReply::ConnectionRefusedError);
static_assert(int(HttpReply::TimeoutError) == QNetworkReply::TimeoutError);
static_assert(int(HttpReply::OperationCanceledError) == QNetworkReply::OperationCanceledError);
static_assert(int(HttpReply::UnknownNetworkError) == QNetworkReply::UnknownNetworkError);

namespace {

void limitReadBuffer(QNetworkReply* reply)
{
    reply->setReadBufferSize(QtHttpReply::readBufferBytes);
}

// Qt passes a reply's read-buffer size on to the HTTP thread's worker for the request when it is
// set, and only to a worker that exists by then. A worker made later reads without limit, and
// the main thread's readyRead is held back as long as its bytes keep queueing: a flooding answer
// then takes memory without end before the caller sees a byte. A request without a body gets its
// worker inside get(); one with a body, and the next request of each redirect, get theirs in a
// call the reply queues for itself, so the size is set again from a queued call of ours, which
// runs after theirs.
//
// The worker starts on its own thread, so the size reaches it a moment after it started. Of a
// request with a body, Qt reads no answer before the whole body went, and the body is taken from
// this thread, after our call. One without a body goes out at once on a connection kept open:
// should this thread stall between those two moments while a flood comes back first, the
// worker's read loop does not return to its events as long as the flood outpaces it, so the size,
// and Qt's abort of the request, wait behind it, and Qt takes the flood even after the reply is
// gone. Nothing public reaches that loop or sets the size before the worker starts; the caller's
// deadline still ends the reply.
void limitReadBufferOnceStarted(QNetworkReply* reply)
{
    QMetaObject::invokeMethod(reply, [reply] { limitReadBuffer(reply); }, Qt::QueuedConnection);
}

} // namespace

QtHttpReply::QtHttpReply(QNetworkReply* reply, QObject* parent) : HttpReply(parent), m_reply(reply)
{
    limitReadBuffer(reply);
    limitReadBufferOnceStarted(reply);
    connect(reply, &QNetworkReply::redirected, reply, [reply] { limitReadBufferOnceStarted(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpReply::metaDataChanged);
    connect(reply, &QNetworkReply::readyRead, this, &QtHttpReply::take);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpReply::uploadProgress);
    connect(reply, &QNetworkReply::finished, this, [this] {
        const QPointer<QtHttpReply> self(this);
        take();
        if (self)
            emit finished();
    });
}

void QtHttpReply::take()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    const QByteArray arrived = m_reply->readAll();
    if (arrived.isEmpty())
        return;
    m_body += arrived;
    m_received += arrived.size();
    // A receiver may abort the request, or delete this object.
    const QPointer<QtHttpReply> self(this);
    emit readyRead();
    if (!self || !m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    emit downloadProgress(m_received, length.isValid() ? length.toLongLong() : -1);
}

QtHttpReply::~QtHttpReply()
{
    if (m_reply) {
        m_reply->disconnect(this);
        delete m_reply;
    }
}

QUrl QtHttpReply::requestUrl() const
{
    return m_reply ? m_reply->request().url() : QUrl();
}

QUrl QtHttpReply::url() const
{
    return m_reply ? m_reply->url() : QUrl();
}

bool QtHttpReply::isRunning() const
{
    return m_reply && m_reply->isRunning();
}

void QtHttpReply::abort()
{
    if (m_reply)
        m_reply->abort();
}

int QtHttpReply::error() const
{
    return m_reply ? int(m_reply->error()) : int(OperationCanceledError);
}

QString QtHttpReply::errorString() const
{
    return m_reply ? m_reply->errorString() : QStringLiteral("Operation canceled");
}

QVariant QtHttpReply::httpStatus() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
}

QByteArray QtHttpReply::rawHeader(const QByteArray& name) const
{
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

QVariant QtHttpReply::contentLength() const
{
    return m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
}

QByteArray QtHttpReply::readAll()
{
    take();
    return std::exchange(m_body, QByteArray());
}
