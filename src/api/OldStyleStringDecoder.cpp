#include "api/OldStyleStringDecoder.h"

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isOctalDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '7';
}

} // namespace

QString OldStyleStringDecoder::decodeQuoted(const QString& quoted)
{
    if (quoted.size() < 2 || quoted.front() != u'"')
        return QString();

    QString out;
    out.reserve(quoted.size());
    const qsizetype end = quoted.size();
    qsizetype i = 1;
    while (i < end) {
        const QChar c = quoted.at(i++);
        if (c == u'"') {
            // The closing quote must be the last character.
            if (i != end)
                return QString();
            return out.isNull() ? QStringLiteral("") : out;
        }
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        if (i >= end)
            return QString();
        const QChar e = quoted.at(i++);
        switch (e.unicode()) {
        case 'U': {
            // Up to four hex digits; fewer stop at the first other character.
            uint value = 0;
            for (int n = 0; n < 4 && i < end && hexDigitValue(quoted.at(i)) >= 0; ++n)
                value = (value << 4) + uint(hexDigitValue(quoted.at(i++)));
            out.append(QChar(char16_t(value)));
            break;
        }
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            // At most three digits, so "\0005" is a NUL and a "5"; the value is one byte wide.
            uint value = e.unicode() - '0';
            for (int n = 0; n < 2 && i < end && isOctalDigit(quoted.at(i)); ++n)
                value = (value << 3) + (quoted.at(i++).unicode() - '0');
            out.append(QChar(char16_t(value & 0xFF)));
            break;
        }
        case 'a': out.append(QChar(0x07)); break;
        case 'b': out.append(QChar(0x08)); break;
        case 'f': out.append(QChar(0x0C)); break;
        case 'n': out.append(QChar(0x0A)); break;
        case 'r': out.append(QChar(0x0D)); break;
        case 't': out.append(QChar(0x09)); break;
        case 'v': out.append(QChar(0x0B)); break;
        default:
            // \" , \\ , backslash-newline and every unknown escape give the character itself.
            out.append(e);
            break;
        }
    }
    return QString();
}
