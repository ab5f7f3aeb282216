#include "api/FormWriter.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include <QUrl>

#include <algorithm>

namespace {

void appendPairs(const QString& name, const QVariant& value, QList<FormWriter::Pair>& out)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList keys = map.keys();
        std::sort(keys.begin(), keys.end());
        for (const QString& key : keys)
            appendPairs(name.isEmpty() ? key : name + u'[' + key + u']', map.value(key), out);
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        for (const QVariant& item : list)
            appendPairs(name + QStringLiteral("[]"), item, out);
        break;
    }
    default:
        if (value.isValid())
            out.append({name, value});
        break;
    }
}

} // namespace

QList<FormWriter::Pair> FormWriter::pairs(const QVariantMap& parameters)
{
    QList<Pair> out;
    appendPairs(QString(), parameters, out);
    return out;
}

QByteArray FormWriter::encode(const QVariantMap& parameters)
{
    QByteArray body;
    for (const Pair& pair : pairs(parameters)) {
        if (!body.isEmpty())
            body.append('&');
        body.append(percentEscaped(pair.name));
        if (!NullMarker::is(pair.value))
            body.append('=').append(percentEscaped(textOf(pair.value)));
    }
    return body;
}

QString FormWriter::textOf(const QVariant& value)
{
    if (NullMarker::is(value))
        return QString();
    return NumberText::describe(value);
}

QByteArray FormWriter::percentEscaped(const QString& text)
{
    // Only the unreserved characters and "/" "?" stay as they are; brackets, "&", "=", "+" and
    // the other delimiters are escaped so that no value can split or join fields.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("/?"));
}
