#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

class QTcpServer;
class QTcpSocket;

// One part of a multipart/form-data body.
struct RecordedPart
{
    QString name;
    QString fileName;  // empty for a text part
    QByteArray contentType;
    QByteArray content;

    bool isFile() const { return !fileName.isEmpty(); }
};

// One request as the server saw it.
struct RecordedRequest
{
    QByteArray verb;
    QString path;  // decoded, without the query
    QList<QPair<QString, QString>> query;
    QList<QPair<QString, QString>> form;  // an x-www-form-urlencoded body
    QList<RecordedPart> parts;            // a multipart body, in order
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray head;  // the request line and the header lines as they came, without the blank line
    QByteArray body;

    QByteArray contentType() const { return headers.value("content-type"); }
    bool isMultipart() const { return contentType().startsWith("multipart/form-data"); }
    // Every field in order: query, then form, then text parts.
    QList<QPair<QString, QString>> fields() const;
    bool hasField(const QString& name) const;
    // The first value of a field; a null QString when absent.
    QString field(const QString& name) const;
    QStringList fieldValues(const QString& name) const;
    QStringList fieldNames() const;
};

// What the server answers.
struct ScriptedReply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMilliseconds = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A server that holds the client: the head goes out at once, then `dripBytes` of the body
    // every `dripMilliseconds` (0: all at once), the body over and over while `endless`, until
    // the client goes.
    int dripMilliseconds = 0;
    qsizetype dripBytes = 1;
    bool endless = false;
    // The Content-Length announced: -1 the body's, -2 none (the body ends with the connection).
    qint64 announcedLength = -1;

    // A JSON body from a variant (the null marker writes null).
    static ScriptedReply json(const QVariant& value, int status = 200);
    static ScriptedReply raw(int status, const QByteArray& contentType, const QByteArray& body);
    // The usual envelope: {"status": {"code": code, "message": message}, "data": data}; an
    // invalid `data` leaves "data" out, a null `message` leaves "message" out.
    static ScriptedReply envelope(const QVariant& code, const QVariant& data = QVariant(),
                                  const QString& message = QString());
    ScriptedReply& after(int milliseconds);
    ScriptedReply& withHeader(const QByteArray& name, const QByteArray& value);
    ScriptedReply& dripping(qsizetype bytes, int everyMilliseconds, bool forEver = false);
    ScriptedReply& announcing(qint64 length);
};

// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, answering each verb and path as
// scripted and recording every request. Unscripted requests get 404. It runs on the thread that
// made it, so tests spin the event loop while they wait.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>/api/"
    QString apiBase() const;
    QString url(const QString& path) const;

    // `path` is the full request path ("/api/v5/users/sign_in.json"); a later script of the same
    // verb and path replaces the earlier one.
    void on(const QByteArray& verb, const QString& path, const ScriptedReply& reply);
    void on(const QByteArray& verb, const QString& path, Handler handler);

    // Answers to that verb and path are made when their requests come but sent only at
    // release(), as a network that holds them back would.
    void hold(const QByteArray& verb, const QString& path);
    // Sends every answer held so far, and holds no more.
    void release();
    int heldAnswers() const { return int(m_heldAnswers.size()); }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    RecordedRequest lastRequest() const { return m_requests.value(m_requests.size() - 1); }
    // Spins the event loop until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMilliseconds = 5000);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);

    QTcpServer* m_server;
    QHash<QString, Handler> m_scripts;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QSet<QString> m_held;
    QList<std::function<void()>> m_heldAnswers;
};
