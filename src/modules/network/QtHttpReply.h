#pragma once

#include "modules/network/QtReplyState.h"
#include "platform/foundation/HttpReply.h"

#include <QPointer>

class QtReplyReader;

// The app's reply to a request a Qt Network manager sends on the HTTP client's thread: it lives
// on the main thread and shows what its QtReplyReader handed on. Deleting it deletes the reader
// and the Qt reply, which aborts a running request.
//
// Every taking of bytes is told as downloadProgress (Qt's own signal is held back while data is
// still queued, which a fast endless answer makes forever), so the caller's byte bound
// (DownloadRules::capSize) sees every byte, whatever the framing.
class QtHttpReply : public HttpReply
{
    Q_OBJECT
public:
    // `lifeline` lives as long as the thread and manager the reader runs on.
    QtHttpReply(QtReplyReader* reader, QObject* lifeline, const QUrl& url, QObject* parent);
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
    void takeHead(const QtReplyState& state);
    void take(const QByteArray& bytes);
    void end(const QtReplyState& state);
    // Has the reader do `call` on its thread, unless that thread's manager is gone.
    template <typename Call>
    void tellReader(Call call);

    QtReplyReader* const m_reader;
    QPointer<QObject> m_lifeline;
    QtReplyState m_state;
    bool m_running = true;
    QByteArray m_body;
    qint64 m_received = 0;
};
