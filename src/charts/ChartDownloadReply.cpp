#include "charts/ChartDownloadReply.h"

#include <algorithm>

#include "charts/rules/DrawChartSingleton.h"
#include "platform/foundation/NumberText.h"
#include "store/ChartSeriesCache.h"
#include "store/MeasurementDay.h"
#include "ui/CommonHelp.h"

namespace {

// "measurements" then "measurement": from an object its member, from a list its elements'
// members in order.
QVariantList measurementRecords(const QVariant& data)
{
    const QVariant measurements = data.toMap().value(QStringLiteral("measurements"));
    QVariantList holders;
    if (measurements.typeId() == QMetaType::QVariantMap)
        holders.append(measurements);
    else
        holders = measurements.toList();
    QVariantList records;
    for (const QVariant& holder : holders) {
        const QVariant member = holder.toMap().value(QStringLiteral("measurement"));
        if (member.typeId() == QMetaType::QVariantList)
            records.append(member.toList());
        else if (member.typeId() == QMetaType::QVariantMap)
            records.append(member);
    }
    return records;
}

} // namespace

ChartDownloadReply ChartDownloadReply::parse(const QVariant& data)
{
    ChartDownloadReply reply;
    const QVariantList measurements = measurementRecords(data);
    if (measurements.isEmpty())
        return reply;
    if (NumberText::intValue(data.toMap().value(QStringLiteral("data_nums"))) != measurements.size()) {
        reply.outcome = Outcome::CountMismatch;
        return reply;
    }
    reply.outcome = Outcome::Records;
    for (const QVariant& m : measurements) {
        // Counted by the server all the same, but no day of the series can hold it.
        if (!MeasurementDay::isTooEarly(m.toMap().value(QStringLiteral("local_updated_at"))))
            reply.records.append(sourceRecord(m.toMap()));
    }
    // The week series are written newest first; a server that lists the oldest first must not
    // leave all but one day out of them. Same-day records keep their order.
    std::stable_sort(reply.records.begin(), reply.records.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(QStringLiteral("date")).toString() > b.toMap().value(QStringLiteral("date")).toString();
    });
    return reply;
}

QVariantMap ChartDownloadReply::sourceRecord(const QVariantMap& m)
{
    auto number = [&m](const char* key) { return NumberText::floatValue(m.value(QLatin1String(key))); };
    // The week series is kept by day, and the server's times carry the hour as well.
    const QVariant when = m.value(QStringLiteral("local_updated_at"));
    const QVariant date = when.typeId() == QMetaType::QString ? QVariant(when.toString().left(10)) : when;
    return QVariantMap{
        {QStringLiteral("weight"), CommonHelp::getStringWeightWithFloatWeight(number("weight"))},
        {QStringLiteral("bmi"), NumberText::format("%.1f", double(number("bmi")))},
        {QStringLiteral("bodyfat"), NumberText::format("%.1f", double(number("bodyfat")))},
        {QStringLiteral("date"), date},
    };
}

namespace ChartCacheLoad {

void loadModelFromCache()
{
    namespace U = QuenvarUserDefault;
    DrawChartSingleton::sharedDrawChartSingleton()->fill(
        {U::GetWeightDataDownloaded_week(), U::GetWeightDataDownloaded_month(), U::GetWeightDataDownloaded_season(),
         U::GetWeightDataDownloaded_year()},
        {U::GetBMIDataDownloaded_week(), U::GetBMIDataDownloaded_month(), U::GetBMIDataDownloaded_season(),
         U::GetBMIDataDownloaded_year()},
        {U::GetFatDataDownloaded_week(), U::GetFatDataDownloaded_month(), U::GetFatDataDownloaded_season(),
         U::GetFatDataDownloaded_year()});
}

} // namespace ChartCacheLoad
