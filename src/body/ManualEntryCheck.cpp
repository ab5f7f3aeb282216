#include "body/ManualEntryCheck.h"

#include "body/ProfileAge.h"
#include "platform/foundation/NumberText.h"

#include <QRegularExpression>

namespace {

ManualEntryCheck::Outcome refused(const char* message)
{
    return {QString::fromUtf8(message), 0.f};
}

// The clothes weights are summed and subtracted in double, the result kept as a float.
float netOfClothes(float weight, const std::optional<QVariantMap>& clothes)
{
    if (!clothes)
        return weight;
    const double worn = double(NumberText::floatValue(clothes->value(QStringLiteral("babyClothesWeight"))))
                        + double(NumberText::floatValue(clothes->value(QStringLiteral("babyTrousersWeight"))))
                        + double(NumberText::floatValue(clothes->value(QStringLiteral("babyShoesWeight"))));
    return float(double(weight) - worn);
}

// The decimal pad's text: ASCII digits with at most one point. Anything else ("1e2", "62kg",
// "+62", " 62") is no weight, however a number parser would read it.
bool isPlainDecimal(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return plain.match(text).hasMatch();
}

} // namespace

ManualEntryCheck::Outcome ManualEntryCheck::check(const ManualEntryForm& form, const QDate& today)
{
    if (form.birthday.isEmpty())
        return refused("生日不能为空！");
    const int age = ProfileAge::fromBirthday(form.birthday, today).value_or(today.year());
    const QString weightText = isPlainDecimal(form.weightText) ? form.weightText : QString();
    const int wholeKilograms = NumberText::intValue(weightText);
    const float weight = NumberText::floatValue(weightText);

    if (form.baby) {
        if (age > 3)
            return refused("选择的生日日期必须在三岁之内！");
        if (wholeKilograms <= 0 || weight >= 100.f)
            return refused("宝宝体重输入过大！");
        const float net = netOfClothes(weight, form.clothesWeights);
        if (double(net) <= 1.8)
            return refused("您输入的体重减去衣物重量后，数值过小");
        return {QString(), net};
    }

    if (age <= 3)
        return refused("年龄小于3岁的儿童无法使用手动录入功能！");
    if (wholeKilograms <= 0 || weight > 150.f)
        return refused("输入的体重范围只能在1-150 千克之间！");
    if (form.waist == 0)
        return refused("手动录入功能，腰臀比不能为空！");
    return {QString(), weight};
}

QStringList ManualEntryCheck::babyReading(float netWeight)
{
    QStringList reading{QStringLiteral("-1"), QStringLiteral("-1"), NumberText::oneDecimal(netWeight)};
    for (int slot = 3; slot <= 10; ++slot)
        reading << QStringLiteral("0");
    return reading;
}

QVariantMap ManualEntryCheck::entryProfile(QVariantMap person, int gender, int waist, int hip, const QString& height,
                                           const QString& birthday, bool baby)
{
    person.insert(QStringLiteral("gender"), QString::number(gender));
    person.insert(QStringLiteral("waistline"), baby ? QStringLiteral("0") : QString::number(waist));
    person.insert(QStringLiteral("hip"), baby ? QStringLiteral("0") : QString::number(hip));
    person.insert(QStringLiteral("height"), height);
    person.insert(QStringLiteral("birthday"), birthday);
    return person;
}
