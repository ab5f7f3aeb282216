#include "community/rules/CompareRanking.h"

#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"

namespace CompareRanking {

namespace {

int intOf(const QVariantMap& dic, const char* key)
{
    return ServerValueReader::intFrom(dic, key);
}

} // namespace

QString title(Tab tab)
{
    switch (tab) {
    case Health: return QStringLiteral("健康排行");
    case Diligence: return QStringLiteral("勤劳排行");
    case Care: return QStringLiteral("关心排行");
    }
    return QString();
}

QString requestFlag(Tab tab)
{
    switch (tab) {
    case Health: return QStringLiteral("score");
    case Diligence: return QStringLiteral("measurement");
    case Care: return QStringLiteral("kicked");
    }
    return QString();
}

QString content(Tab tab, const QVariant& value)
{
    const QVariantMap holder{{QStringLiteral("v"), value}};
    switch (tab) {
    case Health: {
        const double score = ServerValueReader::isTextOrNumber(value) ? NumberText::doubleValue(value) : 0;
        return NumberText::oneDecimal(score) + QStringLiteral(" 分");
    }
    case Diligence: return QStringLiteral("连续测量 %1 天").arg(intOf(holder, "v"));
    case Care: return QStringLiteral("被踢 %1 次").arg(intOf(holder, "v"));
    }
    return QString();
}

bool isInRankings(Tab tab, int userGender, bool womenShown)
{
    if (tab != Health)
        return true;
    return womenShown ? userGender == 0 : userGender == 1;
}

int placeFromReply(const QVariantMap& data, int current, bool inRankings)
{
    const QVariantMap my = ServerValueReader::mapFrom(data, "my");
    int place = current;
    for (const QVariant& element : ServerValueReader::listFrom(data, "top_list")) {
        const QVariantMap row = element.toMap();
        if (inRankings)
            place = intOf(my, "ranking");
        if (intOf(my, "value") == 0)
            place = 0;
        if (intOf(row, "i_flag") == 1) {
            place = intOf(row, "ranking");
            if (intOf(row, "value") == 0)
                place = 0;
        }
    }
    return place;
}

QVariantList rowsFromReply(Tab tab, const QVariantMap& data)
{
    QVariantList rows;
    for (const QVariant& element : ServerValueReader::listFrom(data, "top_list")) {
        QVariantMap row = element.toMap();
        row.insert(QStringLiteral("content"), content(tab, row.value(QStringLiteral("value"))));
        rows << row;
    }
    return rows;
}

QString rankText(Tab tab, int current, int last, bool inRankings)
{
    if (!inRankings)
        return QStringLiteral("您不处于该排行榜中");
    if (current == 0) {
        switch (tab) {
        case Health: return QStringLiteral("您当前无测量分数");
        case Diligence: return QStringLiteral("您近期没有进行测量");
        case Care: return QStringLiteral("今天没有人关心您");
        }
    }
    if (current > 10000)
        return QStringLiteral("您已经被甩到1万名开外了");
    if (current == last || last == 0)
        return QStringLiteral("您当前的排名为 %1,排名没变化").arg(current);
    if (current < last)
        return QStringLiteral("您当前的排名为 %1,上升了 %2 名！").arg(current).arg(last - current);
    return QStringLiteral("您当前的排名为 %1,下降了 %2 名！").arg(current).arg(current - last);
}

bool avatarIsPicture(const QString& avatar)
{
    return avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"));
}

QString defaultHead(const QVariantMap& row)
{
    const QVariant gender = row.value(QStringLiteral("gender"));
    const bool male = ServerValueReader::isTextOrNumber(gender) && ServerValueReader::intFrom(row, "gender") == 1;
    return male ? QStringLiteral("common_headPortrait_male.png") : QStringLiteral("common_headPortrait_female.png");
}

} // namespace CompareRanking
