#include "support/TestHttpServer.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NullMarker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString decodeComponent(QByteArray text)
{
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QList<QPair<QString, QString>> decodePairs(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> pairs;
    if (encoded.isEmpty())
        return pairs;
    for (const QByteArray& item : encoded.split('&')) {
        const int eq = item.indexOf('=');
        if (eq < 0)
            pairs.append({decodeComponent(item), QString()});
        else
            pairs.append({decodeComponent(item.left(eq)), decodeComponent(item.mid(eq + 1))});
    }
    return pairs;
}

// A parameter of a header value such as `name="avatar"` or `boundary=abc`.
QByteArray headerParameter(const QByteArray& header, const QByteArray& name)
{
    for (QByteArray item : header.split(';')) {
        item = item.trimmed();
        if (!item.toLower().startsWith(name.toLower() + '='))
            continue;
        QByteArray value = item.mid(name.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

QList<RecordedPart> decodeMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QList<RecordedPart> parts;
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            break;  // the closing delimiter
        position += 2;  // CRLF after the delimiter
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (next < 0)
            break;
        const QByteArray block = body.mid(position, next - position);
        const qsizetype headerEnd = block.indexOf("\r\n\r\n");
        RecordedPart part;
        const QByteArray headerBlock = headerEnd < 0 ? QByteArray() : block.left(headerEnd);
        part.content = headerEnd < 0 ? block : block.mid(headerEnd + 4);
        for (const QByteArray& line : headerBlock.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(headerParameter(value, "name"));
                part.fileName = QString::fromUtf8(headerParameter(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        parts.append(part);
        position = next + 2;
    }
    return parts;
}

// Decodes a chunked body; false while it is incomplete.
bool decodeChunked(const QByteArray& raw, QByteArray* body)
{
    qsizetype position = 0;
    body->clear();
    for (;;) {
        const qsizetype lineEnd = raw.indexOf("\r\n", position);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qsizetype size = raw.mid(position, lineEnd - position).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return false;
        position = lineEnd + 2;
        if (size == 0)
            return raw.indexOf("\r\n", position) >= 0;
        if (raw.size() < position + size + 2)
            return false;
        body->append(raw.mid(position, size));
        position += size + 2;
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QString scriptKey(const QByteArray& verb, const QString& path)
{
    return QString::fromLatin1(verb.toUpper()) + u' ' + path;
}

} // namespace

QList<QPair<QString, QString>> RecordedRequest::fields() const
{
    QList<QPair<QString, QString>> all = query + form;
    for (const RecordedPart& part : parts) {
        if (!part.isFile())
            all.append({part.name, QString::fromUtf8(part.content)});
    }
    return all;
}

bool RecordedRequest::hasField(const QString& name) const
{
    return !field(name).isNull();
}

QString RecordedRequest::field(const QString& name) const
{
    for (const auto& [key, value] : fields()) {
        if (key == name)
            return value.isNull() ? QStringLiteral("") : value;
    }
    return QString();
}

QStringList RecordedRequest::fieldValues(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : fields()) {
        if (key == name)
            values.append(value);
    }
    return values;
}

QStringList RecordedRequest::fieldNames() const
{
    QStringList names;
    for (const auto& pair : fields())
        names.append(pair.first);
    return names;
}

ScriptedReply ScriptedReply::json(const QVariant& value, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = Json::serialize(value);
    return reply;
}

ScriptedReply ScriptedReply::raw(int status, const QByteArray& contentType, const QByteArray& body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

ScriptedReply ScriptedReply::envelope(const QVariant& code, const QVariant& data, const QString& message)
{
    QVariantMap status{{QStringLiteral("code"), code}};
    if (!message.isNull())
        status.insert(QStringLiteral("message"), message);
    QVariantMap reply{{QStringLiteral("status"), status}};
    if (data.isValid())
        reply.insert(QStringLiteral("data"), data);
    return json(reply);
}

ScriptedReply& ScriptedReply::after(int milliseconds)
{
    delayMilliseconds = milliseconds;
    return *this;
}

ScriptedReply& ScriptedReply::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

ScriptedReply& ScriptedReply::dripping(qsizetype bytes, int everyMilliseconds, bool forEver)
{
    dripBytes = bytes;
    dripMilliseconds = everyMilliseconds;
    endless = forEver;
    return *this;
}

ScriptedReply& ScriptedReply::announcing(qint64 length)
{
    announcedLength = length;
    return *this;
}

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen: %s", qPrintable(m_server->errorString()));
}

TestHttpServer::~TestHttpServer() = default;

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::apiBase() const
{
    return url(QStringLiteral("/api/"));
}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::on(const QByteArray& verb, const QString& path, const ScriptedReply& reply)
{
    on(verb, path, [reply](const RecordedRequest&) { return reply; });
}

void TestHttpServer::on(const QByteArray& verb, const QString& path, Handler handler)
{
    m_scripts.insert(scriptKey(verb, path), std::move(handler));
}

void TestHttpServer::hold(const QByteArray& verb, const QString& path)
{
    m_held.insert(scriptKey(verb, path));
}

void TestHttpServer::release()
{
    m_held.clear();
    const QList<std::function<void()>> held = std::exchange(m_heldAnswers, {});
    for (const auto& write : held)
        write();
}

bool TestHttpServer::waitForRequests(int count, int timeoutMilliseconds)
{
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_requests.size() >= count;
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    RecordedRequest request;
    request.head = buffer.left(headerEnd);
    request.verb = requestLine.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }

    const QByteArray raw = buffer.mid(headerEnd + 4);
    if (request.headers.value("transfer-encoding").toLower() == "chunked") {
        if (!decodeChunked(raw, &request.body))
            return;
    } else {
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (raw.size() < length)
            return;
        request.body = raw.left(length);
    }
    buffer.clear();

    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
    if (question >= 0)
        request.query = decodePairs(target.mid(question + 1));
    if (request.contentType().startsWith("application/x-www-form-urlencoded"))
        request.form = decodePairs(request.body);
    else if (request.isMultipart())
        request.parts = decodeMultipart(request.contentType(), request.body);

    m_requests.append(request);
    answer(socket, request);
}

void TestHttpServer::answer(QTcpSocket* socket, const RecordedRequest& request)
{
    const auto script = m_scripts.constFind(scriptKey(request.verb, request.path));
    const ScriptedReply reply =
        script != m_scripts.constEnd()
            ? script.value()(request)
            : ScriptedReply::raw(404, "text/plain", "no script for " + request.verb + ' ' + request.path.toUtf8());

    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        response += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    if (reply.status != 204 && reply.announcedLength != -2)
        response += "Content-Length: "
                    + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";

    QPointer<QTcpSocket> target(socket);
    if (reply.dripMilliseconds > 0 && reply.status != 204 && !reply.body.isEmpty()) {
        // The head now, the body piece by piece until it ends or the client goes.
        auto* drip = new QTimer(socket);
        auto at = std::make_shared<qsizetype>(0);
        connect(drip, &QTimer::timeout, socket, [target, drip, at, reply] {
            if (!target || target->state() != QAbstractSocket::ConnectedState) {
                drip->stop();
                return;
            }
            QByteArray piece;
            while (piece.size() < reply.dripBytes && (reply.endless || *at < reply.body.size())) {
                const qsizetype from = *at % reply.body.size();
                const qsizetype take = std::min(reply.dripBytes - piece.size(), reply.body.size() - from);
                piece += reply.body.mid(from, take);
                *at += take;
            }
            target->write(piece);
            if (!reply.endless && *at >= reply.body.size()) {
                drip->stop();
                target->disconnectFromHost();
            }
        });
        auto start = [target, response, drip, interval = reply.dripMilliseconds] {
            if (!target)
                return;
            target->write(response);
            drip->start(interval);
        };
        if (reply.delayMilliseconds > 0)
            QTimer::singleShot(reply.delayMilliseconds, this, start);
        else
            start();
        return;
    }
    if (reply.status != 204)
        response += reply.body;

    auto write = [target, response] {
        if (!target)
            return;
        target->write(response);
        target->disconnectFromHost();
    };
    if (m_held.contains(scriptKey(request.verb, request.path)))
        m_heldAnswers.append(write);
    else if (reply.delayMilliseconds > 0)
        QTimer::singleShot(reply.delayMilliseconds, this, write);
    else
        write();
}
