#include "community/rules/SharedMeasurementReport.h"

#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"

namespace {

QString asReceived(const QVariantMap& measurement, const char* key)
{
    return ServerValueReader::textFrom(measurement, key);
}

bool present(const QVariantMap& measurement, const char* key)
{
    return ServerValueReader::isTextOrNumber(measurement.value(QLatin1String(key)));
}

double number(const QVariantMap& measurement, const char* key)
{
    return NumberText::doubleValue(measurement.value(QLatin1String(key)));
}

} // namespace

QStringList SharedMeasurementReport::values(const QVariantMap& m)
{
    QStringList list;
    for (const char* key : {"weight", "bmi", "bodyfat", "muscle", "visfat"})
        list << asReceived(m, key);
    list << (present(m, "bmr") ? NumberText::noDecimals(number(m, "bmr") * 10) : QString(""));
    list << asReceived(m, "water");
    list << (present(m, "bone") ? NumberText::oneDecimal(number(m, "bone") / 10) : QString(""));
    for (const char* key : {"bodyage", "subfat", "scale_type", "resistance", "second_resistance", "body_shape",
                            "fat_free_weight", "protein", "sinew"})
        list << asReceived(m, key);
    return list;
}

QStringList SharedMeasurementReport::userInfo(const QString& shownName, const QString& avatar,
                                              const QVariantMap& m, const QString& userId)
{
    return {shownName,
            avatar,
            asReceived(m, "gender"),
            asReceived(m, "birthday"),
            asReceived(m, "height"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            asReceived(m, "waistline"),
            asReceived(m, "hip"),
            userId};
}

QString SharedMeasurementReport::score(const QVariantMap& m)
{
    return present(m, "score") ? NumberText::oneDecimal(number(m, "score")) : QString("");
}
