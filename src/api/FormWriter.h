#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The request writer: turns a parameter dictionary into name/value pairs and those into a query
// string or a form body. Dictionary keys go in ascending order; nested values use the bracket
// form ("key[sub]", "key[]", "key[][sub]"); arrays keep their order.
class FormWriter
{
public:
    struct Pair
    {
        QString name;
        QVariant value;  // a scalar, or the null marker
    };

    static QList<Pair> pairs(const QVariantMap& parameters);
    // "name=value&..." percent-escaped; a null value writes the name alone.
    static QByteArray encode(const QVariantMap& parameters);
    // A scalar as the text it is sent as ("%@"); the null marker as the empty text.
    static QString textOf(const QVariant& value);
    static QByteArray percentEscaped(const QString& text);
};
