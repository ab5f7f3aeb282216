#include "body/CommonHelpBaby.h"

#include "body/BabyGrowthStandard.h"
#include "platform/foundation/NumberText.h"

#include <QStringList>

namespace CommonHelp {

namespace {

// Reads year, month and day at the fixed places of "yyyy-MM-dd". The day is carried over
// unchecked, so a boundary such as 02-31 sorts after the month's last day and before the next
// month's first: exactly where the month age must change.
QString advancedByMonths(const QString& date, int months)
{
    int year = NumberText::intValue(date.mid(0, 4));
    int month = NumberText::intValue(date.mid(5, 2)) + months;
    if (month > 12) {
        month -= 12;
        year += 1;
    }
    return QString::number(year) + QLatin1Char('-')
           + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QLatin1Char('-')
           + date.mid(8);
}

} // namespace

QString getEverySingleMonthWithBirthday(const QString& date)
{
    return advancedByMonths(date, 1);
}

QString getEveryThreeMonthWithBirthday(const QString& date)
{
    return advancedByMonths(date, 3);
}

int getBabyMonthAgeWithBirthday(const QString& birthday, const QString& currentDate)
{
    const int threeYears = 36;
    if (birthday.size() < 10)
        return threeYears;

    struct Boundary
    {
        QString date;
        int monthAge;
    };
    QList<Boundary> boundaries{{birthday, 0}};
    QString date = birthday;
    for (int month = 1; month <= 12; ++month) {
        date = getEverySingleMonthWithBirthday(date);
        boundaries.append({date, month});
    }
    for (int month = 15; month <= threeYears; month += 3) {
        date = getEveryThreeMonthWithBirthday(date);
        boundaries.append({date, month});
    }

    // Plain text order is date order for these texts.
    for (int i = 0; i + 1 < boundaries.size(); ++i) {
        if (boundaries[i].date <= currentDate && currentDate < boundaries[i + 1].date)
            return boundaries[i].monthAge;
    }
    return threeYears;
}

float getBabyWeightProgressWithMonthAge(int monthAge, float weight, int sex)
{
    if (weight < 0.1f)
        return 0;
    const auto bands = BabyGrowthStandard::weightBands(monthAge, sex);
    if (!bands)
        return 0;

    // Judged on the weight as shown, to one decimal, like the table's bounds.
    const float shown = NumberText::floatValue(NumberText::oneDecimal(double(weight)));
    if (bands->inner.contains(shown))
        return 100;
    if (bands->middle.contains(shown))
        return 75;
    if (!bands->outer.contains(shown))
        return 25;
    return 50;
}

} // namespace CommonHelp
