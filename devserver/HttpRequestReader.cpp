#include "HttpRequestReader.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const QByteArray kHeadEnd = "\r\n\r\n";

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric && (c == '\0' || !std::strchr("!#$%&'*+-.^_`|~", c)))
            return false;
    }
    return true;
}

// The decimal value of a Content-Length; -1 when it is not one.
qint64 lengthValue(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
    }
    return text.toLongLong();
}

} // namespace

HttpRequestReader::HttpRequestReader(qsizetype maxHeadBytes, qsizetype maxBodyBytes, BodyLimit bodyLimit)
    : m_maxHeadBytes(maxHeadBytes), m_maxBodyBytes(maxBodyBytes), m_bodyLimit(std::move(bodyLimit))
{
}

HttpRequestReader::Status HttpRequestReader::append(const QByteArray& bytes)
{
    if (m_failure != Status::Incomplete)
        return m_failure;
    m_buffer += bytes;
    return status();
}

HttpRequestReader::Status HttpRequestReader::status()
{
    if (m_failure != Status::Incomplete)
        return m_failure;
    if (!m_headRead) {
        const Status head = readHead();
        if (head != Status::Complete) {
            if (head != Status::Incomplete)
                m_failure = head;
            return head;
        }
    }
    return m_buffer.size() >= m_bodyLength ? Status::Complete : Status::Incomplete;
}

HttpRequestReader::Status HttpRequestReader::readHead()
{
    // Blank lines before a request are allowed (a client's stray line break after a body).
    qsizetype blank = 0;
    while (m_buffer.size() >= blank + 2 && m_buffer[blank] == '\r' && m_buffer[blank + 1] == '\n')
        blank += 2;
    if (blank > 0) {
        m_buffer.remove(0, blank);
        m_headSearched = 0;
    }
    // A head that arrives in many small pieces is searched once, not again from its start.
    const qsizetype end = m_buffer.indexOf(kHeadEnd, std::max<qsizetype>(0, m_headSearched - (kHeadEnd.size() - 1)));
    if (end < 0) {
        m_headSearched = m_buffer.size();
        return m_buffer.size() > m_maxHeadBytes ? Status::HeadTooLarge : Status::Incomplete;
    }
    if (end > m_maxHeadBytes)
        return Status::HeadTooLarge;

    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine.at(0)) || requestLine.at(1).isEmpty()
        || !requestLine.at(2).startsWith("HTTP/1."))
        return Status::Malformed;

    Request request;
    request.verb = requestLine.at(0).toUpper();
    request.target = requestLine.at(1);
    request.keepAlive = requestLine.at(2) != "HTTP/1.0";
    qint64 length = 0;
    bool hasLength = false;
    bool expectsContinue = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon)))
            return Status::Malformed;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 parsed = lengthValue(value);
            if (parsed < 0 || (hasLength && parsed != length))
                return Status::Malformed;
            length = parsed;
            hasLength = true;
        } else if (name == "transfer-encoding") {
            return Status::NoLength;
        } else if (name == "content-type") {
            request.contentType = value;
        } else if (name == "connection") {
            const QByteArray option = value.toLower();
            if (option == "close")
                request.keepAlive = false;
            else if (option == "keep-alive")
                request.keepAlive = true;
        } else if (name == "expect") {
            expectsContinue = value.toLower() == "100-continue";
        }
    }
    qsizetype limit = m_maxBodyBytes;
    if (m_bodyLimit) {
        const qsizetype own = m_bodyLimit(request.verb, request.target);
        if (own >= 0)
            limit = std::min(limit, own);
    }
    if (length > limit)
        return Status::BodyTooLarge;

    m_buffer.remove(0, end + kHeadEnd.size());
    m_headSearched = 0;
    m_request = request;
    m_bodyLength = length;
    m_headRead = true;
    m_continueAsked = expectsContinue && length > 0;
    return Status::Complete;
}

qsizetype HttpRequestReader::wanted() const
{
    if (m_headRead)
        return std::max<qsizetype>(0, m_bodyLength - m_buffer.size());
    return std::max<qsizetype>(1, m_maxHeadBytes + kHeadEnd.size() - m_buffer.size());
}

HttpRequestReader::Request HttpRequestReader::take()
{
    Request request = m_request;
    // A body read to its end and no further is handed on as it is, not copied.
    if (m_buffer.size() == m_bodyLength) {
        request.body = std::move(m_buffer);
        m_buffer = QByteArray();
    } else {
        request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
    }
    m_request = Request();
    m_headRead = false;
    m_continueAsked = false;
    m_bodyLength = 0;
    return request;
}

bool HttpRequestReader::takeContinueRequest()
{
    return std::exchange(m_continueAsked, false);
}
