#include "reports/ReportNumberForms.h"

#include "platform/foundation/NumberText.h"

namespace ReportNumberForms {

QString leftPadded(const QString& text, int shortest, int width)
{
    if (text.size() < shortest || text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

QString twoDigitForm(const QString& text)
{
    return leftPadded(text, 3, 4);
}

QString weightForm(const QString& text)
{
    return leftPadded(text, 4, 6);
}

QString deepWeightForm(const QString& text)
{
    return leftPadded(text, 3, 5);
}

QString sixCharacterForm(const QString& text)
{
    return leftPadded(text, 3, 6);
}

int compareValues(const QString& first, const QString& second)
{
    const double a = NumberText::doubleValue(first);
    const double b = NumberText::doubleValue(second);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool isWithin(const QString& value, const QString& lower, const QString& upper)
{
    return compareValues(value, lower) >= 0 && compareValues(value, upper) <= 0;
}

} // namespace ReportNumberForms
