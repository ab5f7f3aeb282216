#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// JSON to and from variants. JSON null becomes the null marker (not nothing), whole numbers
// become qint64 and other numbers double, so "%@" of a server number reads as the server wrote it.
namespace Json {

QVariant toVariant(const QJsonValue& value);
// Nothing (invalid) when the text is not JSON; `error` then says why.
QVariant parse(const QByteArray& text, QString* error = nullptr);
QJsonValue fromVariant(const QVariant& value);
// A map or list as QJsonDocument writes its JSON: compact, or indented by four spaces.
QByteArray serialize(const QVariant& value);
QByteArray serializeIndented(const QVariant& value);

} // namespace Json
