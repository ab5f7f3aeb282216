#pragma once

#include "modules/network/QtReplyState.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;

// Reads one Qt reply on the HTTP client's thread and hands its head, bytes and end to the app's
// reply (QtHttpReply) on the main thread.
//
// The Qt reply is given a small read buffer, so Qt's own thread reads no more from the socket
// than that buffer holds until this reader has taken it; the reader takes it only while less
// than `windowBytes` it handed on wait for the main thread, so a server sending faster than the
// app reads fills no queue. A busy main thread therefore holds the answer back instead of
// letting it pile up.
//
// Qt gives a read-buffer size only to a request its thread has already started, so the size is
// set at once and again from a queued call, which runs after the reply's own queued start (a
// request with a body) and after each redirect. A request without a body on a connection kept
// open goes out at once, and a flood that comes back before the size reaches Qt's thread is read
// without limit: the bytes this reader was given, with those Qt holds for it, are therefore
// counted against the caller's bound here, where no work of the app's can hold them up, and over
// it the request is aborted.
class QtReplyReader : public QObject
{
    Q_OBJECT
public:
    // What waits for the main thread at most, and what the Qt reply holds at most.
    static constexpr qint64 windowBytes = 256 * 1024;

    // `maximumBytes` 0 is no bound.
    explicit QtReplyReader(qint64 maximumBytes);
    ~QtReplyReader() override;

    // The rest runs on the HTTP client's thread.
    void start(QNetworkReply* reply);
    // The main thread took this many of the bytes handed on.
    void taken(qint64 bytes);
    void abort();

signals:
    void headArrived(const QtReplyState& state);
    void bytesArrived(const QByteArray& bytes);
    void uploaded(qint64 sent, qint64 total);
    void ended(const QtReplyState& state);

private:
    void read();
    // Whether Qt holds more than the answer's bound allows; if so the bound is handed on.
    bool handOnPastTheBound();
    void handOn(const QByteArray& bytes);
    QtReplyState state() const;

    const qint64 m_maximumBytes;
    qint64 m_handedOn = 0;
    qint64 m_waiting = 0;
    // Null once the Qt reply was deleted with its manager.
    QPointer<QNetworkReply> m_reply;
};
