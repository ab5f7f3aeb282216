#pragma once

#include <QVariant>

// The parsed "status" object of a server reply.
class QuenvarPost
{
public:
    // Reads "code" (a JSON number or a decimal text; 0 when absent) and "no" (kept as sent).
    static QuenvarPost initWithAttributes(const QVariant& status);

    quint64 code = 0;
    QVariant no;
};
