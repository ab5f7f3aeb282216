#include "history/HistoryDeletion.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/HistoryCacheFiles.h"

namespace {

// The Data rows are kept under the person's local id; the history knows the server id.
QString localIdOfServerId(const QString& serverId)
{
    for (const QVariant& user : DBUser().getAllUsers()) {
        const QVariantMap record = user.toMap();
        if (NumberText::intValue(record.value(QStringLiteral("serverID"))) == NumberText::intValue(serverId))
            return record.value(QStringLiteral("id")).toString();
    }
    return QString();
}

} // namespace

HistoryDeletion::HistoryDeletion(const QString& userId, const QString& day, const QStringList& entry)
    : m_userId(userId), m_day(day), m_dataId(entry.value(0)), m_time(entry.value(1))
{
}

QString HistoryDeletion::cacheKey(const QString& userId)
{
    return HistoryCacheFiles::keyForUser(userId);
}

int HistoryDeletion::indexIn(const HistoryDays::Entries& dayEntries) const
{
    for (int i = 0; i < dayEntries.size(); ++i) {
        if (dayEntries.at(i).value(0) == m_dataId && dayEntries.at(i).value(1) == m_time)
            return i;
    }
    return -1;
}

HistoryDeletePlan HistoryDeletion::completeOnPhone(HistoryDays& days) const
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("0"), QStringLiteral("HaveGetTheLastMeasurement"));
    defaults.synchronize();
    const QString localId = localIdOfServerId(m_userId);
    if (!localId.isEmpty())
        DBData().deleteDataWithDataTime(m_time, localId);

    const HistoryDeletePlan plan = HistoryDeletePlan::forDeletion(days.entries(m_day), indexIn(days.entries(m_day)));
    if (plan.nothing)
        return plan;
    if (plan.chartPointChanges)
        HistoryDeletePlan::updateChartPoint(m_userId, m_day, plan.chartEntry);
    if (plan.dayGoes)
        days.remove(m_day);
    else
        days.setEntries(m_day, plan.remaining);
    HistoryCacheFiles::setDays(days.toCache(), cacheKey(m_userId));
    return plan;
}

HistoryDeletePlan HistoryDeletion::completeOnPhone() const
{
    HistoryDays cached = HistoryDays::fromCache(HistoryCacheFiles::days(cacheKey(m_userId)));
    return completeOnPhone(cached);
}
