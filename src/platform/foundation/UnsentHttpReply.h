#pragma once

#include "platform/foundation/HttpReply.h"

// The reply to a request that could not be sent: it finishes on the next turn of the event loop
// with UnknownNetworkError and the reason.
class UnsentHttpReply : public HttpReply
{
    Q_OBJECT
public:
    UnsentHttpReply(const QUrl& url, const QString& reason, QObject* parent = nullptr);

    QUrl requestUrl() const override { return m_url; }
    QUrl url() const override { return m_url; }
    bool isRunning() const override { return m_running; }
    void abort() override;
    int error() const override { return m_error; }
    QString errorString() const override { return m_reason; }
    QVariant httpStatus() const override { return {}; }
    QByteArray rawHeader(const QByteArray&) const override { return {}; }
    QVariant contentLength() const override { return {}; }
    QByteArray readAll() override { return {}; }

private:
    void finish();

    QUrl m_url;
    QString m_reason;
    int m_error = UnknownNetworkError;
    bool m_running = true;
};
