#include "app/HolidaySplashRefresh.h"

#include "api/QuenvarClient.h"
#include "platform/kit/ScreenProfile.h"
#include "store/QuenvarUserDefault.h"
#include "platform/foundation/NullMarker.h"
#include "ui/CommonHelp.h"

namespace {
QString dayText(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value) ? value.toString() : QString(QLatin1String(""));
}
} // namespace

void HolidaySplashRefresh::getHolidayInfo()
{
    if (!QuenvarClient::isReachable())
        return;
    QVariantMap params;
    QuenvarClient::sharedClient()->updateHolidayImage(params, [](const QVariant& result, const std::optional<ClientError>& error) {
        if (!error)
            applyHolidayImages(result);
    });
}

void HolidaySplashRefresh::applyHolidayImages(const QVariant& data)
{
    const QVariantList holidays = data.toMap().value(QStringLiteral("holiday_images")).toList();
    if (holidays.isEmpty())
        return;
    const QVariantMap entry = holidays.first().toMap();
    const QVariantList variants = entry.value(QStringLiteral("holiday_image")).toList();
    const double screenClass = ScreenProfile::isFourInch() ? 568 : 480;
    const QString address = CommonHelp::getHolidayImageUrlWithScreenHeight(screenClass, variants);
    // Texts always: a missing or null date must not make the record unstorable.
    const QString startDate = dayText(entry.value(QStringLiteral("start_date")));
    const QString endDate = dayText(entry.value(QStringLiteral("end_date")));

    QVariantMap record = QuenvarUserDefault::getHolidayImageAndShowTime();
    if (record.isEmpty()) {
        QuenvarUserDefault::saveHolidayImageAndShowTime(QVariantMap{{QStringLiteral("start_date"), startDate},
                                                                    {QStringLiteral("end_date"), endDate},
                                                                    {QStringLiteral("file_url"), QStringLiteral("")}});
        QuenvarClient::sharedClient()->downImageWithSplash(address);
        return;
    }
    const QString cachedAddress = record.value(QStringLiteral("file_url")).toString();
    record.insert(QStringLiteral("start_date"), startDate);
    record.insert(QStringLiteral("end_date"), endDate);
    QuenvarUserDefault::saveHolidayImageAndShowTime(record);
    if (cachedAddress != address)
        QuenvarClient::sharedClient()->downImageWithSplash(address);
}
