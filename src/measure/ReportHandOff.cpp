#include "measure/ReportHandOff.h"

#include "platform/foundation/NumberText.h"
#include "ui/Localizable.h"

ReportHandOff::Check ReportHandOff::check(bool shortcutInFlight, bool baby, const QVariantMap& record, int age)
{
    if (shortcutInFlight)
        return {Refusal::Busy, QString()};
    if (baby)
        return {Refusal::Baby, Localizable::text(QStringLiteral("AnalysisViewController_babynoreport"))};
    if (record.isEmpty())
        return {Refusal::NoRecord, Localizable::text(QStringLiteral("AnalysisViewController_nodatanoreport"))};
    if (age <= 10)
        return {Refusal::TooYoung, QStringLiteral("测量用户年龄小于10岁，暂不提供查看分析报告。")};
    const double bodyFat = NumberText::doubleValue(record.value(QStringLiteral("bodyfat")));
    if (bodyFat <= 5 || bodyFat >= 75)
        return {Refusal::BodyFatOutOfRange,
                Localizable::text(QStringLiteral("AnalysisViewController_errordatanoreport"))};
    return {};
}

ReportInputs ReportHandOff::inputs(const QVariantMap& user, const QVariantMap& record, bool visitorOrExperience)
{
    ReportInputs in;
    in.measuredData = ReportInputs::valuesFromMeasurement(record);
    const QString serverId = user.value(QStringLiteral("serverID")).toString();
    // The body values at the time of the measurement, unless the profile is a visitor's.
    in.userInfo = ReportInputs::userInfoFromRecord(user.value(QStringLiteral("nick_name")).toString(),
                                                   user.value(QStringLiteral("avatar")).toString(),
                                                   visitorOrExperience ? user : record, serverId);
    in.score = record.value(QStringLiteral("score")).toString();
    return in;
}
