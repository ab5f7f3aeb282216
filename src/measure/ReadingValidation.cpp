#include "measure/ReadingValidation.h"

#include "body/ProfileAge.h"
#include "platform/foundation/NumberText.h"

#include <cmath>

ReadingValidation::Verdict ReadingValidation::check(const QStringList& values, const QVariantMap& userInfo,
                                                    const QVariantMap& newest, const QString& userMode,
                                                    const QDate& today)
{
    if (newest.isEmpty())
        return Verdict::SaveNow;

    // Only the exact text "0" means the scale measured no body fat.
    if (values.value(3) == QLatin1String("0") && userMode != QLatin1String("3")) {
        // A person without a birthday has no age to call him a child by.
        const std::optional<int> age = ProfileAge::fromBirthday(userInfo.value(QStringLiteral("birthday")), today);
        if (age && *age < 11)
            return Verdict::SaveWithChildNotice;
    }

    const float weight = NumberText::floatValue(values.value(2));
    const float last = NumberText::floatValue(newest.value(QStringLiteral("weight")));
    return std::fabs(weight - last) > maximumWeightJump ? Verdict::AskToConfirm : Verdict::SaveNow;
}
