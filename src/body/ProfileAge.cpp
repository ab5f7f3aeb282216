#include "body/ProfileAge.h"

#include "platform/foundation/NumberText.h"

std::optional<int> ProfileAge::fromBirthday(const QVariant& birthday, const QDate& today)
{
    const QString yearPart = birthday.toString().section(QLatin1Char('-'), 0, 0);
    const int birthYear = NumberText::intValue(yearPart);
    if (birthYear == 0)
        return std::nullopt;
    return today.year() - birthYear;
}
