#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One uploaded file of a multipart body.
struct UploadedFile
{
    QString fieldName;
    QString fileName;
    QByteArray contentType;
    QByteArray content;
};

// A request as the handlers see it: the verb, the path and every field the client sent, from
// the query string, an url-encoded form body or the text parts of a multipart body, in that
// order. The first value of a field wins, as the client never repeats a scalar field.
class ApiRequest
{
public:
    // The most fields (and file parts) one request may hold, from all its parts together.
    static constexpr int maxFields = 5000;

    QByteArray verb;   // "GET", "POST", "PUT", ...
    QString path;      // decoded, without the query
    QList<QPair<QString, QString>> fields;
    QList<UploadedFile> files;
    // Who sent it: the peer's address over HTTP, empty for a request answered directly.
    QString client;

    bool has(const QString& name) const;
    // The first value of a field; a null QString when absent.
    QString value(const QString& name) const;
    // The field's value, or "" when absent.
    QString text(const QString& name) const { return value(name).isNull() ? QStringLiteral("") : value(name); }
    // The first field of the list that is absent or empty; a null QString when all are there.
    QString firstMissing(const QStringList& names) const;
    const UploadedFile* file(const QString& fieldName) const;

    struct Parsed;
    // Reads a raw request. A body that cannot be read as its content type says gives an error
    // text and no request.
    static Parsed parse(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                        const QByteArray& body);
};

struct ApiRequest::Parsed
{
    std::optional<ApiRequest> request;
    QString error;
    bool tooManyFields = false;
};
