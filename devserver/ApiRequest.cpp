#include "ApiRequest.h"

#include "MultipartBody.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

enum class FormRead { Done, NotUtf8, TooManyFields };

// "a=1&b=2" with "+" as a space, the way HTML forms and the client write it; at most
// ApiRequest::maxFields fields in all.
FormRead appendUrlEncoded(const QByteArray& encoded, QList<QPair<QString, QString>>& out)
{
    for (qsizetype start = 0; start < encoded.size();) {
        qsizetype end = encoded.indexOf('&', start);
        if (end < 0)
            end = encoded.size();
        const QByteArray pair = encoded.mid(start, end - start);
        start = end + 1;
        if (pair.isEmpty())
            continue;
        if (out.size() >= ApiRequest::maxFields)
            return FormRead::TooManyFields;
        const int equals = pair.indexOf('=');
        QByteArray name = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        const QByteArray rawName = QByteArray::fromPercentEncoding(name);
        const QByteArray rawValue = QByteArray::fromPercentEncoding(value);
        const QString decodedName = QString::fromUtf8(rawName);
        const QString decodedValue = QString::fromUtf8(rawValue);
        // Bytes that are not UTF-8 are a broken request, not a field with replacement characters.
        if (decodedName.toUtf8() != rawName || decodedValue.toUtf8() != rawValue)
            return FormRead::NotUtf8;
        out.append({decodedName, decodedValue});
    }
    return FormRead::Done;
}

const QString kTooManyFields = QStringLiteral("more than %1 fields").arg(ApiRequest::maxFields);

} // namespace

bool ApiRequest::has(const QString& name) const
{
    return !value(name).isNull();
}

QString ApiRequest::value(const QString& name) const
{
    for (const auto& [key, fieldValue] : fields) {
        if (key == name)
            return fieldValue.isNull() ? QStringLiteral("") : fieldValue;
    }
    return QString();
}

QString ApiRequest::firstMissing(const QStringList& names) const
{
    for (const QString& name : names) {
        if (value(name).isEmpty())
            return name;
    }
    return QString();
}

const UploadedFile* ApiRequest::file(const QString& fieldName) const
{
    for (const UploadedFile& uploaded : files) {
        if (uploaded.fieldName == fieldName)
            return &uploaded;
    }
    return nullptr;
}

ApiRequest::Parsed ApiRequest::parse(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                                     const QByteArray& body)
{
    ApiRequest request;
    request.verb = verb.toUpper();
    const int question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    request.path = QUrl::fromPercentEncoding(rawPath);
    if (question >= 0) {
        const FormRead read = appendUrlEncoded(target.mid(question + 1), request.fields);
        if (read == FormRead::TooManyFields)
            return {std::nullopt, kTooManyFields, true};
        if (read == FormRead::NotUtf8)
            return {std::nullopt, QStringLiteral("the query string is not UTF-8")};
    }

    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    if (mime == "multipart/form-data") {
        const MultipartBody::Parsed multipart = MultipartBody::parse(contentType, body, maxFields - request.fields.size());
        if (multipart.tooManyParts)
            return {std::nullopt, kTooManyFields, true};
        if (!multipart.error.isEmpty())
            return {std::nullopt, multipart.error};
        for (const MultipartBody::Part& part : multipart.parts) {
            if (!part.isFile)
                request.fields.append({part.name, QString::fromUtf8(part.content)});
            else
                request.files.append({part.name, part.fileName, part.contentType, part.content});
        }
    } else if (mime == "application/x-www-form-urlencoded" || (mime.isEmpty() && !body.isEmpty())) {
        const FormRead read = appendUrlEncoded(body, request.fields);
        if (read == FormRead::TooManyFields)
            return {std::nullopt, kTooManyFields, true};
        if (read == FormRead::NotUtf8)
            return {std::nullopt, QStringLiteral("the form body is not UTF-8")};
    }
    // No form field of the app holds a NUL, and a stored text would end at it.
    for (const auto& field : std::as_const(request.fields)) {
        if (field.first.contains(QChar(0)) || field.second.contains(QChar(0)))
            return {std::nullopt, QStringLiteral("a field holds a NUL character")};
    }
    return {request, QString()};
}
