#include "history/HistoryReportHandOff.h"

#include "platform/foundation/NumberText.h"

namespace HistoryReportHandOff {

namespace {

float slotValue(const QStringList& entry, int slot)
{
    return NumberText::floatValue(entry.value(slot));
}

} // namespace

QString refusal(const QStringList& entry, int age)
{
    if (age <= 3)
        return QStringLiteral("宝宝模式无法查看分析报告。");
    if (age <= 10)
        return QStringLiteral("测量用户年龄小于10岁，暂不提供查看分析报告。");
    if (slotValue(entry, 6) <= 5.0f)
        return QStringLiteral("无效数据不提供查看分析报告。");
    return QString();
}

QStringList reportData(const QStringList& e)
{
    return {e.value(4),
            e.value(5),
            e.value(6),
            e.value(10),
            e.value(7),
            NumberText::format("%0.0fkcal", double(slotValue(e, 2) * 10)),
            e.value(8),
            NumberText::format("%0.1fkg", double(slotValue(e, 11)) / 10),
            e.value(9),
            e.value(3),
            e.value(12),
            e.value(20),
            e.value(21),
            e.value(22),
            e.value(23),
            e.value(24),
            e.value(25)};
}

QStringList reportUserInfo(const QStringList& e, const QVariantMap& profile, const QString& name,
                           const QString& userId)
{
    return {name,
            profile.value(QStringLiteral("avatar")).toString(),
            e.value(15),
            e.value(14),
            e.value(13),
            QStringLiteral("1"),
            QStringLiteral("1"),
            e.value(18),
            e.value(19),
            userId};
}

QString reportScore(const QStringList& entry)
{
    return NumberText::format("%.1f", double(slotValue(entry, 17)));
}

} // namespace HistoryReportHandOff
