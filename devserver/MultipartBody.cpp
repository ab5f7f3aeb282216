#include "MultipartBody.h"

#include <algorithm>
#include <string_view>

namespace {

// Where `needle` first stands in `body` between `from` and `until`, or -1. A part may be
// megabytes long: this looks for the needle's first byte with the C library's vector search and
// compares only there.
qsizetype find(const QByteArray& body, const QByteArray& needle, qsizetype from, qsizetype until)
{
    const std::string_view range(body.constData(), size_t(std::min(until, body.size())));
    const std::string_view::size_type at = range.find(std::string_view(needle.constData(), size_t(needle.size())), size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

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

MultipartBody::Parsed MultipartBody::parse(const QByteArray& contentType, const QByteArray& body, qsizetype maxParts)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return {{}, QStringLiteral("multipart body without a boundary")};
    const QByteArray delimiter = "--" + boundary;

    Parsed parsed;
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    qsizetype position = find(body, delimiter, 0, body.size());
    if (position < 0)
        return {{}, QStringLiteral("multipart body without its first boundary")};
    while (true) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parsed;  // the closing delimiter
        if (body.mid(position, 2) != "\r\n")
            return {{}, QStringLiteral("broken multipart boundary line")};
        if (maxParts >= 0 && parsed.parts.size() >= maxParts)
            return {{}, QStringLiteral("more than %1 parts").arg(maxParts), true};
        position += 2;
        // The part ends at the next delimiter; its headers end at a blank line before it, whose
        // second line break may already be the one before the delimiter (the part is then empty).
        const qsizetype next = find(body, nextDelimiter, position, body.size());
        const qsizetype headersEnd = next < 0 ? -1 : find(body, "\r\n\r\n", position, next + 2);
        if (headersEnd < 0)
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
