#include "body/ProfilePickerRules.h"

#include "body/ProfileAge.h"

QString ProfilePickerRules::ValueColumn::textAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return QString::number(valueAt(row));
}

QStringList ProfilePickerRules::ValueColumn::texts() const
{
    QStringList all;
    for (int row = 0; row < rowCount(); ++row)
        all << textAt(row);
    return all;
}

ProfilePickerRules::ValueColumn ProfilePickerRules::heightColumn(HeightMember member)
{
    switch (member) {
    case HeightMember::ManualEntryBaby:
        return {30, 120, 50};
    case HeightMember::ManualEntryAdult:
        return {81, 220, 89};
    case HeightMember::Visitor:
        break;
    }
    return {100, 220, 70};
}

ProfilePickerRules::ValueColumn ProfilePickerRules::waistHipColumn()
{
    return {30, 180, 50};
}

int ProfilePickerRules::columnWidth(int pickerTag, int component)
{
    const bool heightValues = pickerTag != waistPickerTag && pickerTag != hipPickerTag && component == 0;
    return heightValues ? 80 : 50;
}

QDate ProfilePickerRules::earliestBirthday(const QDate& today)
{
    return QDate(today.year() - 80, 1, 1);
}

QDate ProfilePickerRules::babyEarliestBirthday(const QDate& today)
{
    return QDate(today.year() - 3, today.month(), 1).addDays(today.day());
}

ProfilePickerRules::AgeBand ProfilePickerRules::ageBand(const QString& birthday, const QDate& today)
{
    const int age = ProfileAge::fromBirthday(birthday, today).value_or(today.year());
    if (age <= 10)
        return AgeBand::UnderTen;
    if (age <= 17)
        return AgeBand::UnderEighteen;
    return AgeBand::None;
}

std::optional<QString> ProfilePickerRules::birthdayAgeNotice(const QString& birthday, const QDate& today)
{
    switch (ageBand(birthday, today)) {
    case AgeBand::UnderTen:
        return QStringLiteral("年龄小于10岁的儿童无法测量体脂肪率等指标!");
    case AgeBand::UnderEighteen:
        return QStringLiteral("年龄小于18岁无法测量肌肉量、骨量、体年龄、内脏脂肪指标!");
    case AgeBand::None:
        break;
    }
    return std::nullopt;
}
