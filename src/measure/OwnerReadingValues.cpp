#include "measure/OwnerReadingValues.h"

#include "body/QuenvarScaleAlgorithm.h"
#include "platform/foundation/NumberText.h"
#include "scale/rules/ScaleBodyComposition.h"
#include "ui/CommonHelp.h"

QVariantMap OwnerReadingValues::algorithmProfile(const QVariantMap& member)
{
    auto whole = [&](const char* key) { return NumberText::integer(NumberText::intValue(member.value(QLatin1String(key)))); };
    return {
        {QStringLiteral("height"), whole("height")},
        {QStringLiteral("sex"), whole("gender")},
        {QStringLiteral("age"), NumberText::integer(CommonHelp::getUserAgeWithBirthday(member.value(QStringLiteral("birthday"))))},
        {QStringLiteral("waistline"), whole("waistline")},
        {QStringLiteral("hip"), whole("hip")},
    };
}

QStringList OwnerReadingValues::forMember(const QVariantMap& member, const Reading& reading)
{
    const QVariantMap result = QuenvarScaleAlgorithm().getMeasurementDataWithWeight(
        reading.weight, reading.impedance, reading.secondImpedance, algorithmProfile(member));
    return QStringList{reading.impedanceText, reading.kindText, reading.weightText}
           << ScaleBodyComposition::readingSlots(result) << reading.secondImpedanceText;
}
