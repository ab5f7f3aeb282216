#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>

// Reads HTTP/1.1 requests off a connection's bytes, one after another, within limits: a head
// larger than `maxHeadBytes` or a declared body larger than `maxBodyBytes` is refused as soon
// as the head is read, before any of that body is kept. Bodies are sent with Content-Length
// (the app's client always does); a chunked body is refused.
class HttpRequestReader
{
public:
    struct Request
    {
        QByteArray verb;
        QByteArray target;
        QByteArray contentType;
        QByteArray body;
        bool keepAlive = true;
        QString client;  // the peer's address, filled in by the listener
    };

    enum class Status {
        Incomplete,    // more bytes are needed
        Complete,      // `take()` gives the request
        Malformed,     // not HTTP: answer 400 and close
        HeadTooLarge,  // answer 431 and close
        BodyTooLarge,  // answer 413 and close
        NoLength,      // a body without Content-Length: answer 411 and close
    };

    // A smaller body limit for a request, from its verb and target; a negative one keeps the
    // reader's own.
    using BodyLimit = std::function<qsizetype(const QByteArray& verb, const QByteArray& target)>;

    HttpRequestReader(qsizetype maxHeadBytes, qsizetype maxBodyBytes, BodyLimit bodyLimit = {});

    // Adds received bytes and reads as far as they go.
    Status append(const QByteArray& bytes);
    // Reads on with the bytes already received (after `take()`, for a pipelined request).
    Status status();
    // The complete request; the reader goes on with the bytes after it.
    Request take();
    // Whether the head asked for "100 Continue" before sending its (acceptable) body; asked once.
    bool takeContinueRequest();
    // Whether any byte of a request has arrived that is not yet taken.
    bool hasPartialRequest() const { return !m_buffer.isEmpty() || m_headRead; }
    // Whether the head of the request being read is whole; then its body's declared length and
    // how much of it has come.
    bool headRead() const { return m_headRead; }
    qsizetype bodyLength() const { return m_bodyLength; }
    qsizetype bodyReceived() const { return m_headRead ? std::min(m_buffer.size(), m_bodyLength) : 0; }
    // The most bytes the request being read can still take: the rest of its body once its head
    // is read, else as much as a head may hold.
    qsizetype wanted() const;
    // Makes room for the whole body at once, so a large one is not moved as it grows.
    void makeRoomForBody() { m_buffer.reserve(m_bodyLength); }

private:
    Status readHead();

    qsizetype m_maxHeadBytes;
    qsizetype m_maxBodyBytes;
    BodyLimit m_bodyLimit;
    QByteArray m_buffer;
    Request m_request;
    bool m_headRead = false;
    bool m_continueAsked = false;
    qsizetype m_headSearched = 0;  // how much of the buffer the head's end was looked for in
    qsizetype m_bodyLength = 0;
    Status m_failure = Status::Incomplete;
};
