#pragma once

#include "modules/network/HttpRedirect.h"
#include "modules/network/QtReplyState.h"
#include "platform/foundation/HttpHoldUps.h"
#include "platform/foundation/HttpRequest.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Sends one of the app's requests on the HTTP client's thread, follows its redirects, reads the
// answer there and hands its head, bytes and end to the app's reply (QtHttpReply) on the main
// thread.
//
// The Qt reply is given a small read buffer, so Qt's own thread reads no more from the socket
// than that buffer holds until this reader has taken it; the reader takes it only while less
// than `windowBytes` it handed on wait for the main thread, so a server sending faster than the
// app reads fills no queue. A busy main thread therefore holds the answer back instead of
// letting it pile up.
//
// Qt gives a read-buffer size only to a request its thread has already started, and it carries
// the start and the size to that thread as two events, so the size is set right after the start:
// at once for a request Qt starts as it is sent (no body), from a queued call that runs after the
// reply's own queued start for one with a body. Each size given wakes Qt's thread. Qt would
// start a redirect's next request with no size at all, and this thread could set one only from a
// later queued call, so the reader follows redirects itself and sends each hop as a first request
// (HttpRedirect).
//
// A request with a body is bounded whatever the scheduling: Qt's thread writes nothing of it, not
// even its head, before it has asked this thread for the body, and that asking is queued here
// behind the size. A request without a body (a GET, a bodyless DELETE, a redirect's GET) goes
// out from Qt's thread as soon as it starts. When this thread is held up between the start and
// the size, and the answer floods back faster than Qt reads (a hostile server on this machine),
// Qt's thread reads the socket in one loop for as long as bytes keep coming, without returning
// to its event loop: the size and any abort wait until the flood pauses, and what it read stays
// in Qt's buffers. No public Qt means puts the size before the start or reaches that loop. What
// this reader takes and hands on is bounded all the same: the bytes it was given, with those Qt
// holds for it, are counted against the caller's bound here, where no work of the app's can hold
// them up, and over it the request is aborted.
class QtReplyReader : public QObject
{
    Q_OBJECT
public:
    // What waits for the main thread at most, and what the Qt reply holds at most; also what is
    // read of a redirect's own body before it is followed without waiting for its end.
    static constexpr qint64 windowBytes = 256 * 1024;

    // `request.maximumReplyBytes` 0 is no bound.
    QtReplyReader(const HttpRequest& request, const HttpHoldUps& holdUps);
    ~QtReplyReader() override;

    // The rest runs on the HTTP client's thread; `manager` outlives this reader.
    void start(QNetworkAccessManager* manager);
    // The main thread took this many of the bytes handed on.
    void taken(qint64 bytes);
    void abort();

signals:
    void headArrived(const QtReplyState& state);
    void bytesArrived(const QByteArray& bytes);
    void uploaded(qint64 sent, qint64 total);
    void ended(const QtReplyState& state);

private:
    void send(const HttpRequest& request);
    // Whether the current answer moves the request on (its redirect step then kept).
    bool moves();
    void takeHead();
    void read();
    void end();
    void follow(const HttpRequest& next);
    // The test hold-ups a redirect's next hop runs through.
    void heldUpAfterRedirect();
    // Whether Qt holds more than the answer's bound allows; if so the bound is handed on.
    bool handOnPastTheBound();
    // What Qt holds of the answer, `most` bytes at most. Qt's own reads make room for all that is
    // asked before they read, even with nothing there, and the bytes read keep that room: asked
    // for a window, a short answer would hold a quarter of a megabyte to its end.
    QByteArray takeAvailable(qint64 most);
    void handOn(const QByteArray& bytes);
    QtReplyState state() const;
    QtReplyState refused(HttpRedirect::Refusal refusal) const;

    const qint64 m_maximumBytes;
    const HttpHoldUps m_holdUps;
    const QUrl m_firstUrl;
    // The request the current Qt reply answers.
    HttpRequest m_request;
    QNetworkAccessManager* m_manager = nullptr;
    int m_hops = 0;
    // Known once the current answer's status is.
    std::optional<HttpRedirect::Step> m_redirect;
    bool m_statusSeen = false;
    // Bytes of a redirect's own body read and dropped; past the window it is not waited for.
    qint64 m_dropped = 0;
    bool m_cutShort = false;
    bool m_aborted = false;
    qint64 m_handedOn = 0;
    qint64 m_waiting = 0;
    // Null once the Qt reply was deleted with its manager.
    QPointer<QNetworkReply> m_reply;
};
