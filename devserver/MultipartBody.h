#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A multipart/form-data body split into its parts (RFC 7578): each part's field name, its file
// name when it carries a file, its content type and its bytes.
class MultipartBody
{
public:
    struct Part
    {
        QString name;
        QString fileName;
        bool isFile = false;  // a file part, even with an empty file name
        QByteArray contentType;
        QByteArray content;
    };
    struct Parsed
    {
        QList<Part> parts;
        QString error;  // empty when the body could be read
        bool tooManyParts = false;
    };

    // `contentType` is the request's whole header value, with its boundary parameter. A body of
    // more than `maxParts` parts is refused at the part past them, before it is read.
    static Parsed parse(const QByteArray& contentType, const QByteArray& body, qsizetype maxParts = -1);
    static QByteArray boundaryOf(const QByteArray& contentType);
};
