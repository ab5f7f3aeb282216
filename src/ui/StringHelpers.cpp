#include "ui/StringHelpers.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

bool isEmojiSequence(const QString& sequence)
{
    const ushort first = sequence.at(0).unicode();
    if (first >= 0xD800 && first <= 0xDBFF) {
        if (sequence.size() < 2)
            return false;
        const ushort low = sequence.at(1).unicode();
        const uint codePoint = (first - 0xD800u) * 0x400u + (low - 0xDC00u) + 0x10000u;
        return codePoint >= 0x1D000 && codePoint <= 0x1F77F;
    }
    if (sequence.size() > 1)
        return sequence.at(1).unicode() == 0x20E3;
    const ushort u = first;
    if ((u >= 0x2100 && u <= 0x27FF) || (u >= 0x2B05 && u <= 0x2B07) || (u >= 0x2934 && u <= 0x2935)
        || (u >= 0x3297 && u <= 0x3299))
        return true;
    switch (u) {
    case 0x00A9: case 0x00AE: case 0x303D: case 0x3030: case 0x2B55: case 0x2B1C: case 0x2B1B: case 0x2B50:
        return true;
    default:
        return false;
    }
}

} // namespace

QString StringHelpers::fileNameAppend(const QString& fileName, const QString& suffix)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot < fileName.lastIndexOf(QLatin1Char('/')))
        return fileName + suffix;
    return fileName.left(dot) + suffix + fileName.mid(dot);
}

bool StringHelpers::stringContainsEmoji(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (finder.toNextBoundary() != -1) {
        const int end = finder.position();
        if (end > start && isEmojiSequence(text.mid(start, end - start)))
            return true;
        start = end;
    }
    return false;
}

bool StringHelpers::isChinese(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\x{4E00}-\\x{9FA5}]+$"));
    return pattern.match(text).hasMatch();
}
