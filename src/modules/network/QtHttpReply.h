#pragma once

#include "platform/foundation/HttpReply.h"

#include <QPointer>

class QNetworkReply;

// A Qt Network reply as the app's HttpReply. Deleting it deletes the Qt reply, which aborts a
// running request.
class QtHttpReply : public HttpReply
{
    Q_OBJECT
public:
    QtHttpReply(QNetworkReply* reply, QObject* parent);
    ~QtHttpReply() override;

    QUrl requestUrl() const override;
    QUrl url() const override;
    bool isRunning() const override;
    void abort() override;
    int error() const override;
    QString errorString() const override;
    QVariant httpStatus() const override;
    QByteArray rawHeader(const QByteArray& name) const override;
    QVariant contentLength() const override;
    QByteArray readAll() override;

private:
    // Null once its connections were deleted with their transport's.
    QPointer<QNetworkReply> m_reply;
};
