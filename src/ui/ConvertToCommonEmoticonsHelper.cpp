#include "ui/ConvertToCommonEmoticonsHelper.h"

namespace {
QString emoji(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}
} // namespace

const QList<QPair<QString, QString>>& ConvertToCommonEmoticonsHelper::emoticonCodes()
{
    static const QList<QPair<QString, QString>> codes = {
        {emoji(0x1F60A), QStringLiteral("[):]")},  {emoji(0x1F603), QStringLiteral("[:D]")},
        {emoji(0x1F609), QStringLiteral("[;)]")},  {emoji(0x1F62E), QStringLiteral("[:-o]")},
        {emoji(0x1F60B), QStringLiteral("[:p]")},  {emoji(0x1F60E), QStringLiteral("[(H)]")},
        {emoji(0x1F621), QStringLiteral("[:@]")},  {emoji(0x1F616), QStringLiteral("[:s]")},
        {emoji(0x1F633), QStringLiteral("[:$]")},  {emoji(0x1F61E), QStringLiteral("[:(]")},
        {emoji(0x1F62D), QStringLiteral("[:'(]")}, {emoji(0x1F610), QStringLiteral("[:|]")},
        {emoji(0x1F607), QStringLiteral("[(a)]")}, {emoji(0x1F62C), QStringLiteral("[8o|]")},
        {emoji(0x1F606), QStringLiteral("[8-|]")}, {emoji(0x1F631), QStringLiteral("[+o(]")},
        {emoji(0x1F385), QStringLiteral("[<o)]")}, {emoji(0x1F634), QStringLiteral("[|-)]")},
        {emoji(0x1F615), QStringLiteral("[*-)]")}, {emoji(0x1F637), QStringLiteral("[:-#]")},
        {emoji(0x1F62F), QStringLiteral("[:-*]")}, {emoji(0x1F60F), QStringLiteral("[^o)]")},
        {emoji(0x1F611), QStringLiteral("[8-)]")}, {emoji(0x1F496), QStringLiteral("[(|)]")},
        {emoji(0x1F494), QStringLiteral("[(u)]")}, {emoji(0x1F319), QStringLiteral("[(S)]")},
        {emoji(0x1F31F), QStringLiteral("[(*)]")}, {emoji(0x1F31E), QStringLiteral("[(#)]")},
        {emoji(0x1F308), QStringLiteral("[(R)]")}, {emoji(0x1F61A), QStringLiteral("[(})]")},
        {emoji(0x1F60D), QStringLiteral("[({)]")}, {emoji(0x1F48B), QStringLiteral("[(k)]")},
        {emoji(0x1F339), QStringLiteral("[(F)]")}, {emoji(0x1F342), QStringLiteral("[(W)]")},
        {emoji(0x1F44D), QStringLiteral("[(D)]")},
    };
    return codes;
}

QString ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(const QString& text)
{
    QString result = text;
    for (const auto& pair : emoticonCodes())
        result.replace(pair.first, pair.second, Qt::CaseSensitive);
    return result;
}

QString ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const QString& text)
{
    QString result = text;
    for (const auto& pair : emoticonCodes())
        result.replace(pair.second, pair.first, Qt::CaseSensitive);
    return result;
}
