#include "people/ProfilePageRules.h"

#include "body/ProfileAge.h"
#include "people/rules/CommonHelpProfile.h"
#include "people/rules/Friend.h"
#include "platform/foundation/NumberText.h"

QVariantMap ProfilePageRules::userInfoFromFriend(const Friend& person)
{
    return {{"serverID", person.userId()},
            {"account_name", person.accountName()},
            {"avatar", person.avatar()},
            {"birthday", person.birthday()},
            {"nick_name", person.remark()},
            {"user_name", person.userName()},
            {"sign", person.sign()},
            {"username_im", person.usernameIm()},
            {"gender", NumberText::integer(person.gender())},
            {"height", NumberText::integer(person.height())}};
}

QString ProfilePageRules::ageText(const QVariantMap& userInfo, const QDate& today)
{
    const std::optional<int> age = ProfileAge::fromBirthday(userInfo.value(QStringLiteral("birthday")), today);
    return age ? QStringLiteral("%1岁").arg(*age) : QString();
}

QString ProfilePageRules::heightText(const QVariantMap& userInfo)
{
    const int height = NumberText::intValue(userInfo.value(QStringLiteral("height")));
    return height > 0 ? QStringLiteral("%1cm").arg(height) : QString();
}

QString ProfilePageRules::shownUserId(const QString& type, int goType, const QVariantMap& userInfo)
{
    const char* key = type == QLatin1String("3") && goType != 1 ? "user_id" : "serverID";
    return CommonHelp::textOf(userInfo.value(QLatin1String(key)));
}

ProfilePageRules::Bar ProfilePageRules::bar(const QString& type, int goType)
{
    if (goType == 1 || goType == 2)
        return Bar::Answer;
    if (type == QLatin1String("1"))
        return Bar::Detection;
    if (type == QLatin1String("2"))
        return Bar::None;
    if (type == QLatin1String("3"))
        return Bar::AddFriend;
    return Bar::LineOnly;
}

QString ProfilePageRules::title(int goType)
{
    return goType == 1 || goType == 2 ? QStringLiteral("验证") : QStringLiteral("个人资料");
}

QList<ProfilePageRules::EntryRow> ProfilePageRules::entryRows(const QVariantList& purview)
{
    QList<EntryRow> rows;
    for (const QVariant& item : purview) {
        const QVariantMap entry = item.toMap();
        EntryRow row;
        row.flag = entry.value(QStringLiteral("flag")).toString();
        if (row.flag == QLatin1String("my_info"))
            continue;
        row.title = entry.value(QStringLiteral("name")).toString();
        const int value = NumberText::intValue(entry.value(QStringLiteral("value")));
        if (value == 0) {
            row.greyed = true;
            row.action = RowAction::NoPurview;
        } else if (value == 1 && row.flag == QLatin1String("my_measuring")) {
            row.action = RowAction::MeasurementData;
        } else if (value == 1 && row.flag == QLatin1String("my_topic")) {
            row.action = RowAction::Topics;
        } else if (value == 1 && row.flag == QLatin1String("my_attention")) {
            row.action = RowAction::FocusOn;
        }
        rows.append(row);
    }
    return rows;
}

bool ProfilePageRules::withholdsProfile(const QVariantList& purview)
{
    for (const QVariant& item : purview) {
        const QVariantMap entry = item.toMap();
        if (entry.value(QStringLiteral("flag")).toString() == QLatin1String("my_info")
            && NumberText::intValue(entry.value(QStringLiteral("value"))) == 0)
            return true;
    }
    return false;
}
