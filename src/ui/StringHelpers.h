#pragma once

#include <QString>

// Text helpers: file-name suffixes and two character tests.
class StringHelpers
{
public:
    // "a.png" with "_selected" gives "a_selected.png".
    static QString fileNameAppend(const QString& fileName, const QString& suffix);
    // YES when any character sequence is an emoji, a keycap or one of the symbol ranges phones
    // show as emoji.
    static bool stringContainsEmoji(const QString& text);
    // YES when the whole text is one or more characters from U+4E00 to U+9FA5.
    static bool isChinese(const QString& text);
};
