#include "profile/ProfileFormPickerRules.h"

#include "body/ProfilePickerRules.h"
#include "platform/foundation/NumberText.h"

ProfileFormPickerRules::Rows ProfileFormPickerRules::waistHipStartRows(const QVariantMap& record)
{
    const ProfilePickerRules::ValueColumn column = ProfilePickerRules::waistHipColumn();
    const Rows defaults{column.defaultRow, column.defaultRow};
    const int waist = NumberText::intValue(record.value(QStringLiteral("waistline")));
    const int hip = NumberText::intValue(record.value(QStringLiteral("hip")));
    if (waist == 0)
        return defaults;
    const auto inColumn = [&](int value) { return value >= column.first && value <= column.last; };
    if (!inColumn(waist) || !inColumn(hip))
        return defaults;
    return {waist - column.first, hip - column.first};
}
