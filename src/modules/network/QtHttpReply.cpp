#include "modules/network/QtHttpReply.h"

#include <QNetworkReply>

static_assert(int(HttpReply::NoError) == QNetworkReply::NoError);
static_assert(int(HttpReply::ConnectionRefusedError) == QNetworkReply::ConnectionRefusedError);
static_assert(int(HttpReply::TimeoutError) == QNetworkReply::TimeoutError);
static_assert(int(HttpReply::OperationCanceledError) == QNetworkReply::OperationCanceledError);
static_assert(int(HttpReply::UnknownNetworkError) == QNetworkReply::UnknownNetworkError);

QtHttpReply::QtHttpReply(QNetworkReply* reply, QObject* parent) : HttpReply(parent), m_reply(reply)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpReply::metaDataChanged);
    connect(reply, &QNetworkReply::readyRead, this, &HttpReply::readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpReply::downloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpReply::uploadProgress);
    connect(reply, &QNetworkReply::finished, this, &HttpReply::finished);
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
    return m_reply ? m_reply->readAll() : QByteArray();
}
