#pragma once

#include "platform/foundation/HttpReply.h"

#include <QPointer>

class QNetworkReply;

// A Qt Network reply as the app's HttpReply. Deleting it deletes the Qt reply, which aborts a
// running request.
//
// The Qt reply is given a small read buffer and emptied into this object as its bytes come:
// Qt's network thread then reads no more from the socket than that buffer holds until the main
// thread has taken it, so a server sending faster than the app reads fills no queue, and every
// taking is told as downloadProgress (Qt's own signal is held back while data is still queued,
// which a fast endless answer makes forever). The caller's byte bound (DownloadRules::capSize)
// therefore sees every byte, whatever the framing.
class QtHttpReply : public HttpReply
{
    Q_OBJECT
public:
    // What the Qt reply holds at most between two takings.
    static constexpr qint64 readBufferBytes = 256 * 1024;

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
    // Moves what the Qt reply holds into m_body and tells how much came so far.
    void take();

    QByteArray m_body;
    qint64 m_received = 0;
    // Null once its connections were deleted with their transport's.
    QPointer<QNetworkReply> m_reply;
};
