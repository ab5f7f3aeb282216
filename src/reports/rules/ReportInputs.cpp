#include "reports/rules/ReportInputs.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

bool ReportInputs::isMale() const
{
    return sex() == 1;
}

int ReportInputs::sex() const
{
    return NumberText::intValue(user(Sex));
}

ReportInputs ReportInputs::normalised() const
{
    ReportInputs copy = *this;
    copy.measuredData = arrayToStringArray(measuredData);
    return copy;
}

QStringList ReportInputs::arrayToStringArray(const QStringList& texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // Read as the phone read a text's float value: single precision.
        const double number = double(NumberText::floatValue(texts.at(i)));
        result << NumberText::format(i == 0 ? "%.2f" : "%.1f", number);
    }
    return result;
}

namespace {

// A missing or null field is an empty text, which reads as 0.
QString fieldText(const QVariantMap& m, const char* key)
{
    const QVariant value = m.value(QLatin1String(key));
    return value.isValid() && !value.isNull() && !NullMarker::is(value) ? NumberText::describe(value)
                                                                       : QString();
}

} // namespace

QStringList ReportInputs::valuesFromMeasurement(const QVariantMap& m)
{
    auto text = [&m](const char* key) { return fieldText(m, key); };
    QStringList values;
    values << text("weight") << text("bmi") << text("bodyfat") << text("muscle") << text("visfat")
           << NumberText::format("%.f", NumberText::doubleValue(m.value(QStringLiteral("bmr"))) * 10)
           << text("water")
           << NumberText::format("%.1f", NumberText::doubleValue(m.value(QStringLiteral("bone"))) / 10)
           << text("bodyage") << text("subfat") << text("scale_type") << text("resistance")
           << text("second_resistance") << text("body_shape") << text("fat_free_weight")
           << text("protein") << text("sinew");
    return values;
}

QStringList ReportInputs::userInfoFromRecord(const QString& name, const QString& avatar,
                                             const QVariantMap& m, const QString& serverId)
{
    auto text = [&m](const char* key) { return fieldText(m, key); };
    return {name,
            avatar,
            text("gender"),
            text("birthday"),
            text("height"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            text("waistline"),
            text("hip"),
            serverId.isEmpty() ? QStringLiteral("-1") : serverId};
}
