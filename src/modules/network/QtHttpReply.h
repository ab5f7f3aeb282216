#pragma once

#include "platform/foundation/HttpReply.h"

#include <QList>
#include <QPair>

#include <memory>

class QtNetworkThread;
class QtReplyLink;

// The caller's side of a request running on a QtNetworkThread: what the network reply said so
// far, kept on the caller's thread, and its signals, emitted there in the order the network
// reply emitted them. Aborting finishes it at once; deleting it while it runs aborts the request.
class QtHttpReply : public HttpReply
{
    Q_OBJECT
public:
    // What the answer's head says: taken when it arrives and again when the request ends.
    struct Head {
        QUrl url;
        QVariant status;
        QList<QPair<QByteArray, QByteArray>> headers;
        QVariant contentLength;
    };

    QtHttpReply(const QUrl& requestUrl, std::shared_ptr<QtNetworkThread> thread, QObject* parent);
    ~QtHttpReply() override;

    // Through which the network thread tells this reply what happened.
    const std::shared_ptr<QtReplyLink>& link() const { return m_link; }

    QUrl requestUrl() const override { return m_requestUrl; }
    QUrl url() const override { return m_head.url; }
    bool isRunning() const override { return m_running; }
    void abort() override;
    int error() const override { return m_error; }
    QString errorString() const override { return m_errorString; }
    QVariant httpStatus() const override { return m_head.status; }
    QByteArray rawHeader(const QByteArray& name) const override;
    QVariant contentLength() const override { return m_head.contentLength; }
    QByteArray readAll() override;

    // Told by the network thread, on this reply's thread.
    void takeHead(const Head& head);
    void takeBytes(const QByteArray& bytes);
    void finish(const Head& head, const QByteArray& lastBytes, int error, const QString& errorString);

private:
    // Nothing more comes from the network thread; a running request is aborted there.
    void letGo();

    std::shared_ptr<QtNetworkThread> m_thread;
    std::shared_ptr<QtReplyLink> m_link;
    QUrl m_requestUrl;
    Head m_head;
    QByteArray m_bytes;
    int m_error = NoError;
    // What the network library says before any error.
    QString m_errorString = QStringLiteral("Unknown error");
    bool m_running = true;
};
