#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// A property list's XML text laid out as libplist lays it out (each level one tab further in),
// written straight from the value instead of through a libplist tree. It writes dictionaries,
// lists, texts, integers and flags; for anything else (reals, dates, data, other types) and for
// a text that is not plain Unicode (a control character, a lone surrogate, U+FFFE or U+FFFF) it
// gives nothing, and the caller asks libplist.
class IndentedPropertyListText
{
public:
    static std::optional<QByteArray> of(const QVariant& value);
};
