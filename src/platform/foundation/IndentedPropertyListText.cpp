#include "platform/foundation/IndentedPropertyListText.h"

#include <QVariantList>
#include <QVariantMap>

#include <charconv>
#include <string>

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">\n";
const char kTail[] = "</plist>\n";

class Writer
{
public:
    explicit Writer(std::string& out) : m_out(out) {}

    bool value(const QVariant& v, int depth)
    {
        switch (v.typeId()) {
        case QMetaType::QVariantMap:
            return dictionary(*static_cast<const QVariantMap*>(v.constData()), depth);
        case QMetaType::QVariantList:
            return list(*static_cast<const QVariantList*>(v.constData()), depth);
        case QMetaType::QString:
            indent(depth);
            return element("string", *static_cast<const QString*>(v.constData()));
        case QMetaType::Bool:
            indent(depth);
            m_out += v.toBool() ? "<true/>\n" : "<false/>\n";
            return true;
        // The integer types libplist is given, each as the 64 bits of its signed value, which
        // libplist prints signed.
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Long: case QMetaType::Short:
        case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::ULong: case QMetaType::UShort:
            indent(depth);
            integer(v.toLongLong());
            return true;
        default:
            return false;
        }
    }

private:
    bool dictionary(const QVariantMap& map, int depth)
    {
        indent(depth);
        if (map.isEmpty()) {
            m_out += "<dict/>\n";
            return true;
        }
        m_out += "<dict>\n";
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            indent(depth + 1);
            if (!element("key", it.key()) || !value(it.value(), depth + 1))
                return false;
        }
        indent(depth);
        m_out += "</dict>\n";
        return true;
    }

    bool list(const QVariantList& items, int depth)
    {
        indent(depth);
        if (items.isEmpty()) {
            m_out += "<array/>\n";
            return true;
        }
        m_out += "<array>\n";
        for (const QVariant& item : items) {
            if (!value(item, depth + 1))
                return false;
        }
        indent(depth);
        m_out += "</array>\n";
        return true;
    }

    void indent(int depth) { m_out.append(size_t(depth), '\t'); }

    void integer(qint64 n)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        m_out += "<integer>";
        m_out.append(digits, size_t(end - digits));
        m_out += "</integer>\n";
    }

    bool element(const char* tag, const QString& text)
    {
        m_out += '<';
        m_out += tag;
        m_out += '>';
        if (!escaped(text))
            return false;
        m_out += "</";
        m_out += tag;
        m_out += ">\n";
        return true;
    }

    // The text as UTF-8 with "&", "<" and ">" escaped; false for one that is not plain Unicode.
    bool escaped(const QString& text)
    {
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char32_t c = units[i];
            if (c < 0x80) {
                if (c < 0x20)
                    return false;
                if (c == u'&')
                    m_out += "&amp;";
                else if (c == u'<')
                    m_out += "&lt;";
                else if (c == u'>')
                    m_out += "&gt;";
                else
                    m_out += char(c);
            } else if (c < 0x800) {
                m_out += char(0xC0 | (c >> 6));
                m_out += char(0x80 | (c & 0x3F));
            } else if (c < 0xD800 || (c > 0xDFFF && c < 0xFFFE)) {
                m_out += char(0xE0 | (c >> 12));
                m_out += char(0x80 | ((c >> 6) & 0x3F));
                m_out += char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
                const char32_t point = QChar::surrogateToUcs4(char16_t(c), units[++i]);
                m_out += char(0xF0 | (point >> 18));
                m_out += char(0x80 | ((point >> 12) & 0x3F));
                m_out += char(0x80 | ((point >> 6) & 0x3F));
                m_out += char(0x80 | (point & 0x3F));
            } else {
                return false;
            }
        }
        return true;
    }

    std::string& m_out;
};

} // namespace

std::optional<QByteArray> IndentedPropertyListText::of(const QVariant& value)
{
    std::string out(kHead);
    if (!Writer(out).value(value, 0))
        return std::nullopt;
    out += kTail;
    return QByteArray(out.data(), qsizetype(out.size()));
}
