#include "diary/rules/DiaryReportInputs.h"

#include "platform/foundation/NumberText.h"

namespace {
const char* const kMeasuredKeys[] = {"weight", "bmi", "bodyfat", "muscle", "visfat", "bmr", "water", "bone", "bodyage",
                                     "subfat", "scale_type", "resistance", "second_resistance", "body_shape",
                                     "fat_free_weight", "protein", "sinew"};
const char* const kPersonKeys[] = {"gender", "birthday", "height", "waistline", "hip", "score"};

QString textOf(const QVariantMap& record, const char* key)
{
    return record.value(QString::fromLatin1(key)).toString();
}
} // namespace

std::optional<DiaryReportInputs> DiaryReportInputs::from(const QVariantMap& measurement, const QVariantMap& currentUser)
{
    for (const char* key : kMeasuredKeys) {
        if (!measurement.contains(QString::fromLatin1(key)))
            return std::nullopt;
    }
    for (const char* key : kPersonKeys) {
        if (!measurement.contains(QString::fromLatin1(key)))
            return std::nullopt;
    }
    DiaryReportInputs inputs;
    for (const char* key : kMeasuredKeys)
        inputs.measuredData << textOf(measurement, key);
    inputs.measuredData[5] = NumberText::noDecimals(NumberText::doubleValue(textOf(measurement, "bmr")) * 10);
    inputs.measuredData[7] = NumberText::oneDecimal(NumberText::doubleValue(textOf(measurement, "bone")) / 10);
    inputs.userInfo = {textOf(currentUser, "nick_name"), textOf(currentUser, "avatar"), textOf(measurement, "gender"),
                       textOf(measurement, "birthday"),  textOf(measurement, "height"), QStringLiteral("1"),
                       QStringLiteral("1"),              textOf(measurement, "waistline"), textOf(measurement, "hip"),
                       textOf(currentUser, "serverID")};
    inputs.score = NumberText::oneDecimal(NumberText::doubleValue(textOf(measurement, "score")));
    return inputs;
}
