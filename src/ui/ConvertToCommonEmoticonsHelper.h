#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The app's 35 emoji and their bracket codes: chat texts travel coded and are shown decoded.
class ConvertToCommonEmoticonsHelper
{
public:
    // Every emoji of the set replaced by its code.
    static QString convertToCommonEmoticons(const QString& text);
    // Every code replaced by its emoji.
    static QString convertToSystemEmoticons(const QString& text);

    // (emoji, code) in the order the conversions apply them.
    static const QList<QPair<QString, QString>>& emoticonCodes();
};
