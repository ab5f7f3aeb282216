#include "diet/rules/FoodHeatInput.h"

#include "diet/rules/FoodSubmissionEntries.h"
#include "platform/foundation/NumberText.h"

QString FoodHeatInput::limitText()
{
    return QStringLiteral("输入热量不能超过10000");
}

bool FoodHeatInput::admits(const QString& present, int start, int length, const QString& replacement)
{
    QString after = present;
    after.replace(start, length, replacement);
    // Past ten digits an integer would overflow; no such text stays within the limit anyway.
    QString digits = after;
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 5)
        return false;
    return NumberText::intValue(after) <= FoodSubmissionEntries::heatLimit;
}
