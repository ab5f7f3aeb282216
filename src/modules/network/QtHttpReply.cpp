#include "modules/network/QtHttpReply.h"

#include "modules/network/QtReplyReader.h"

#include <QNetworkReply>

#include <utility>

static_assert(int(HttpReply::NoError) == QNetworkReply::NoError);
static_assert(int(HttpReply::ConnectionRefusedError) == QNetworkReply::ConnectionRefusedError);
static_assert(int(HttpReply::TimeoutError) == QNetworkReply::TimeoutError);
static_assert(int(HttpReply::OperationCanceledError) == QNetworkReply::OperationCanceledError);
static_assert(int(HttpReply::UnknownNetworkError) == QNetworkReply::UnknownNetworkError);

QtHttpReply::QtHttpReply(QtReplyReader* reader, QObject* lifeline, const QUrl& url, QObject* parent)
    : HttpReply(parent), m_reader(reader), m_lifeline(lifeline)
{
    m_state.requestUrl = url;
    m_state.url = url;
    connect(reader, &QtReplyReader::headArrived, this, &QtHttpReply::takeHead);
    connect(reader, &QtReplyReader::bytesArrived, this, &QtHttpReply::take);
    connect(reader, &QtReplyReader::uploaded, this, [this](qint64 sent, qint64 total) {
        if (m_running)
            emit uploadProgress(sent, total);
    });
    connect(reader, &QtReplyReader::ended, this, &QtHttpReply::end);
}

QtHttpReply::~QtHttpReply()
{
    if (m_lifeline)
        m_reader->deleteLater();
}

template <typename Call>
void QtHttpReply::tellReader(Call call)
{
    if (m_lifeline)
        QMetaObject::invokeMethod(m_reader, [reader = m_reader, call] { call(reader); }, Qt::QueuedConnection);
}

void QtHttpReply::takeHead(const QtReplyState& state)
{
    if (!m_running)
        return;
    m_state = state;
    emit metaDataChanged();
}

void QtHttpReply::take(const QByteArray& bytes)
{
    if (!m_running)
        return;
    m_body += bytes;
    m_received += bytes.size();
    const qint64 size = bytes.size();
    tellReader([size](QtReplyReader* reader) { reader->taken(size); });
    // A receiver may abort the request, or delete this object.
    const QPointer<QtHttpReply> self(this);
    emit readyRead();
    if (!self || !m_running)
        return;
    emit downloadProgress(m_received, m_state.contentLength.isValid() ? m_state.contentLength.toLongLong() : -1);
}

void QtHttpReply::end(const QtReplyState& state)
{
    if (!m_running)
        return;
    m_state = state;
    m_running = false;
    emit finished();
}

QUrl QtHttpReply::requestUrl() const
{
    return m_state.requestUrl;
}

QUrl QtHttpReply::url() const
{
    return m_state.url;
}

bool QtHttpReply::isRunning() const
{
    return m_running && m_lifeline;
}

void QtHttpReply::abort()
{
    if (!m_running)
        return;
    m_running = false;
    m_state.error = OperationCanceledError;
    m_state.errorString = QStringLiteral("Operation canceled");
    tellReader([](QtReplyReader* reader) { reader->abort(); });
    emit finished();
}

int QtHttpReply::error() const
{
    // Ended with its connections, which took the Qt reply with them.
    if (m_running && !m_lifeline)
        return OperationCanceledError;
    return m_state.error;
}

QString QtHttpReply::errorString() const
{
    return m_state.errorString;
}

QVariant QtHttpReply::httpStatus() const
{
    return m_state.httpStatus;
}

QByteArray QtHttpReply::rawHeader(const QByteArray& name) const
{
    for (const auto& header : m_state.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QVariant QtHttpReply::contentLength() const
{
    return m_state.contentLength;
}

QByteArray QtHttpReply::readAll()
{
    return std::exchange(m_body, QByteArray());
}
