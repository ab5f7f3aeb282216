#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

// The reply to an HttpRequest sent by an HttpTransport. Lives on the main thread; its owner
// deletes it (deleteLater) once finished. Deleting it earlier aborts the request.
class HttpReply : public QObject
{
    Q_OBJECT
public:
    // The errors callers tell apart, numbered as the network library numbers them (they reach
    // callers as error codes of the network domain).
    enum Error {
        NoError = 0,
        ConnectionRefusedError = 1,
        TimeoutError = 4,
        OperationCanceledError = 5,
        UnknownNetworkError = 99,
    };

    using QObject::QObject;

    virtual QUrl requestUrl() const = 0;
    // The address of the answer, after the redirects followed.
    virtual QUrl url() const = 0;
    virtual bool isRunning() const = 0;
    virtual void abort() = 0;

    // NoError, one of Error or another code of the network library.
    virtual int error() const = 0;
    virtual QString errorString() const = 0;
    // The HTTP status; invalid when no HTTP exchange took place (refused, timed out, cancelled).
    virtual QVariant httpStatus() const = 0;
    virtual QByteArray rawHeader(const QByteArray& name) const = 0;
    // The length the answer announced; invalid when it announced none.
    virtual QVariant contentLength() const = 0;
    virtual QByteArray readAll() = 0;

signals:
    void metaDataChanged();
    void readyRead();
    // Each time bytes of the answer came: all received so far, and the length announced or -1.
    void downloadProgress(qint64 received, qint64 total);
    void uploadProgress(qint64 sent, qint64 total);
    void finished();
};
