#include "modules/network/QtHttpReply.h"

#include "modules/network/QtNetworkThread.h"
#include "modules/network/QtReplyLink.h"

#include <QNetworkReply>

static_assert(int(HttpReply::NoError) == QNetworkReply::NoError);
static_assert(int(HttpReply::ConnectionRefusedError) == QNetworkReply::ConnectionRefusedError);
static_assert(int(HttpReply::TimeoutError) == QNetworkReply::TimeoutError);
static_assert(int(HttpReply::OperationCanceledError) == QNetworkReply::OperationCanceledError);
static_assert(int(HttpReply::UnknownNetworkError) == QNetworkReply::UnknownNetworkError);

QtHttpReply::QtHttpReply(const QUrl& requestUrl, std::shared_ptr<QtNetworkThread> thread, QObject* parent)
    : HttpReply(parent),
      m_thread(std::move(thread)),
      m_link(std::make_shared<QtReplyLink>(this)),
      m_requestUrl(requestUrl)
{
    m_head.url = requestUrl;
}

QtHttpReply::~QtHttpReply()
{
    letGo();
}

void QtHttpReply::letGo()
{
    m_link->cut();
    if (m_running)
        m_thread->post([link = m_link](QNetworkAccessManager&) { link->abortRequest(); });
}

void QtHttpReply::abort()
{
    if (!m_running)
        return;
    letGo();
    m_running = false;
    m_bytes.clear();
    m_error = OperationCanceledError;
    m_errorString = QStringLiteral("Operation canceled");
    emit finished();
}

QByteArray QtHttpReply::rawHeader(const QByteArray& name) const
{
    for (const auto& header : m_head.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QByteArray QtHttpReply::readAll()
{
    return std::exchange(m_bytes, QByteArray());
}

void QtHttpReply::takeHead(const Head& head)
{
    m_head = head;
    emit metaDataChanged();
}

void QtHttpReply::takeBytes(const QByteArray& bytes)
{
    m_bytes.append(bytes);
    emit readyRead();
}

void QtHttpReply::finish(const Head& head, const QByteArray& lastBytes, int error, const QString& errorString)
{
    m_head = head;
    m_bytes.append(lastBytes);
    m_error = error;
    m_errorString = errorString;
    m_running = false;
    emit finished();
}
