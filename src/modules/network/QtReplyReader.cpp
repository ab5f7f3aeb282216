#include "modules/network/QtReplyReader.h"

#include <QNetworkReply>

namespace {

void limitReadBuffer(QNetworkReply* reply)
{
    reply->setReadBufferSize(QtReplyReader::windowBytes);
}

void limitReadBufferOnceStarted(QNetworkReply* reply)
{
    QMetaObject::invokeMethod(reply, [reply] { limitReadBuffer(reply); }, Qt::QueuedConnection);
}

} // namespace

QtReplyReader::QtReplyReader(qint64 maximumBytes) : m_maximumBytes(maximumBytes) {}

QtReplyReader::~QtReplyReader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        delete m_reply;
    }
}

void QtReplyReader::start(QNetworkReply* reply)
{
    m_reply = reply;
    limitReadBuffer(reply);
    limitReadBufferOnceStarted(reply);
    connect(reply, &QNetworkReply::redirected, reply, [reply] { limitReadBufferOnceStarted(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { emit headArrived(state()); });
    connect(reply, &QNetworkReply::readyRead, this, &QtReplyReader::read);
    connect(reply, &QNetworkReply::uploadProgress, this, &QtReplyReader::uploaded);
    connect(reply, &QNetworkReply::finished, this, [this] {
        if (m_reply->isOpen() && !handOnPastTheBound())
            handOn(m_reply->readAll());
        emit ended(state());
    });
}

void QtReplyReader::taken(qint64 bytes)
{
    m_waiting -= bytes;
    read();
}

void QtReplyReader::abort()
{
    if (m_reply)
        m_reply->abort();
}

void QtReplyReader::read()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    if (handOnPastTheBound()) {
        // Qt stops reading now.
        m_reply->abort();
        return;
    }
    while (m_waiting < windowBytes && m_reply->bytesAvailable() > 0)
        handOn(m_reply->read(windowBytes - m_waiting));
}

bool QtReplyReader::handOnPastTheBound()
{
    if (m_maximumBytes <= 0 || m_handedOn + m_reply->bytesAvailable() <= m_maximumBytes)
        return false;
    // Qt may hold far more than the bound when this thread could not run for a while: the caller
    // is given one byte past it, enough to see the answer pass its bound and end it, and no more.
    handOn(m_reply->read(m_maximumBytes + 1 - m_handedOn));
    return true;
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
    state.requestUrl = m_reply->request().url();
    state.url = m_reply->url();
    state.error = int(m_reply->error());
    state.errorString = m_reply->errorString();
    state.httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    state.contentLength = m_reply->header(QNetworkRequest::ContentLengthHeader);
    state.headers = m_reply->rawHeaderPairs();
    return state;
}
