#pragma once

#include <QString>

// Reads one quoted string of the old-style (OpenStep) property-list text syntax: the escapes
// \Uxxxx (UTF-16 code unit), \a \b \f \n \r \t \v, \" , backslash-newline, up to three octal
// digits, and any other escaped character standing for itself.
class OldStyleStringDecoder
{
public:
    // `quoted` must be a whole quoted string ("..."); a null QString when it is not (unterminated,
    // closed early, or something after the closing quote).
    static QString decodeQuoted(const QString& quoted);
};
