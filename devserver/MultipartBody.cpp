#include "MultipartBody.h"

#include <algorithm>

namespace {

// The value of `parameter` in a header such as `form-data; name="a"; filename="b.jpg"`; a null
// array when the parameter is absent.
QByteArray headerParameter(const QByteArray& header, const QByteArray& parameter)
{
    for (const QByteArray& piece : header.split(';')) {
        const QByteArray trimmed = piece.trimmed();
        const int equals = trimmed.indexOf('=');
        if (equals < 0 || trimmed.left(equals).trimmed().toLower() != parameter)
            continue;
        QByteArray value = trimmed.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.isNull() ? QByteArray("") : value;
    }
    return QByteArray();
}

} // namespace

QByteArray MultipartBody::boundaryOf(const QByteArray& contentType)
{
    return headerParameter(contentType, "boundary");
}

MultipartBody::Parsed MultipartBody::parse(const QByteArray& contentType, const QByteArray& body)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return {{}, QStringLiteral("multipart body without a boundary")};
    const QByteArray delimiter = "--" + boundary;

    Parsed parsed;
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return {{}, QStringLiteral("multipart body without its first boundary")};
    while (true) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parsed;  // the closing delimiter
        if (body.mid(position, 2) != "\r\n")
            return {{}, QStringLiteral("broken multipart boundary line")};
        position += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        // The blank line's second line break may already be the one before the next delimiter:
        // the part is then empty.
        const qsizetype next = headersEnd < 0 ? -1 : body.indexOf("\r\n" + delimiter, headersEnd + 2);
        const qsizetype first = body.indexOf("\r\n" + delimiter, position);
        if (headersEnd < 0 || next < 0 || first < headersEnd)
            return {{}, QStringLiteral("unterminated multipart part")};

        Part part;
        bool hasDisposition = false;
        for (const QByteArray& line : body.mid(position, headersEnd - position).split('\n')) {
            const QByteArray header = line.trimmed();
            const int colon = header.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                hasDisposition = true;
                part.name = QString::fromUtf8(headerParameter(value, "name"));
                const QByteArray fileName = headerParameter(value, "filename");
                part.isFile = !fileName.isNull();
                part.fileName = QString::fromUtf8(fileName);
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        if (!hasDisposition || part.name.isEmpty())
            return {{}, QStringLiteral("multipart part without a field name")};
        const qsizetype contentStart = std::min(headersEnd + 4, next);
        part.content = body.mid(contentStart, next - contentStart);
        parsed.parts.append(part);
        position = next + 2;
    }
}
