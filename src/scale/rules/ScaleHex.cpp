#include "scale/rules/ScaleHex.h"

#include "platform/foundation/NumberText.h"

#include <QHash>

#include <algorithm>

namespace {

// The fixed command frames, ready as bytes: they go out on every weighing.
const QHash<QString, QByteArray>& fixedFrames()
{
    static const QHash<QString, QByteArray> frames = [] {
        QHash<QString, QByteArray> h;
        for (const char* text : {"2204153b", "1f05151049", "1f05011035", "1f05011439", "1f05111449", "1f05211459",
                                 "1f05111045", "15071104000031", "1507110200002f", "1507110100002e"})
            h.insert(QString::fromLatin1(text), QByteArray::fromHex(text));
        return h;
    }();
    return frames;
}

int digitValue(QChar c)
{
    const int code = c.unicode();
    return (code >= '0' && code <= '9') ? code - 0x30 : code - 0x57;
}

} // namespace

QByteArray ScaleHex::bytesFromText(const QString& text)
{
    const QString lower = text.toLower();
    const auto fixed = fixedFrames().constFind(lower);
    if (fixed != fixedFrames().constEnd())
        return fixed.value();
    QByteArray bytes;
    bytes.reserve(lower.size() / 2);
    for (qsizetype i = 0; i + 1 < lower.size(); i += 2)
        bytes.append(char((16 * digitValue(lower.at(i)) + digitValue(lower.at(i + 1))) & 0xFF));
    return bytes;
}

QString ScaleHex::toHex(qint64 value, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    quint64 rest = quint64(value);
    QString text;
    int count = 0;
    do {
        text.prepend(QLatin1Char(digits[rest % 16]));
        rest /= 16;
        ++count;
    } while (rest != 0 && count < 3);
    if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

int ScaleHex::valueOfPair(const QString& text)
{
    bool ok = false;
    const int value = text.left(2).toInt(&ok, 16);
    return ok ? value : 0;
}

QString ScaleHex::textFromBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString ScaleHex::decimalText(quint8 byte)
{
    // Texts over static characters: copies of them share without counting references.
    struct Table {
        char16_t characters[256][3];
        QString texts[256];
    };
    static const Table* const table = [] {
        auto* t = new Table;
        for (int i = 0; i < 256; ++i) {
            const QString text = NumberText::integer(i);
            std::copy(text.utf16(), text.utf16() + text.size(), t->characters[i]);
            t->texts[i] = QString::fromRawData(reinterpret_cast<const QChar*>(t->characters[i]), text.size());
        }
        return t;
    }();
    return table->texts[byte];
}

QStringList ScaleHex::decimalTexts(const QByteArray& bytes)
{
    QStringList texts;
    texts.reserve(bytes.size());
    for (char byte : bytes)
        texts.append(decimalText(quint8(byte)));
    return texts;
}
