#include "scale/rules/ScaleBodyComposition.h"

#include "body/ProfileAge.h"
#include "body/QuenvarScaleAlgorithm.h"
#include "platform/foundation/NumberText.h"
#include "scale/rules/ScaleUserSource.h"

#include <QVariantMap>

ScaleBodyComposition::ScaleBodyComposition(std::shared_ptr<ScaleUserSource> users) : m_users(std::move(users))
{
}

QStringList ScaleBodyComposition::slotsFor(float weight, int impedance, int secondImpedance) const
{
    const std::optional<QVariantMap> person = m_users->IsVistorInfo() ? m_users->GetVistorUser()
                                                                      : m_users->GetCurrentUser();
    const QVariantMap user = person.value_or(QVariantMap());

    if (user.value(QStringLiteral("usertype")).toString() == QLatin1String("3"))  // a baby
        return QStringList(11, QStringLiteral("0"));

    const QString second = NumberText::integer(secondImpedance);
    // Without a birthday there is no age to compute with.
    const std::optional<int> age = ProfileAge::fromBirthday(user.value(QStringLiteral("birthday")));
    if (!age || weight < 25.0f || *age <= 10 || impedance < 100 || impedance > 1000)
        return QStringList(10, QStringLiteral("0")) << second;

    // Keys made once: a weighing asks for them at every final frame.
    static const QString height = QStringLiteral("height"), gender = QStringLiteral("gender"),
                         waistline = QStringLiteral("waistline"), hip = QStringLiteral("hip");
    auto field = [&](const QString& key) { return NumberText::integer(NumberText::intValue(user.value(key))); };
    const QVariantMap info{
        {height, field(height)},
        {QStringLiteral("sex"), field(gender)},
        {QStringLiteral("age"), NumberText::integer(*age)},
        {waistline, field(waistline)},
        {hip, field(hip)},
    };
    const QVariantMap r = QuenvarScaleAlgorithm().getMeasurementDataWithWeight(weight, impedance, impedance, info);
    return readingSlots(r) << second;
}

QStringList ScaleBodyComposition::readingSlots(const QVariantMap& r)
{
    // Keys made once: a weighing reads them at every final frame.
    static const QString bodyFat = QStringLiteral("bodyFat"), subfat = QStringLiteral("subfat"),
                         visfat = QStringLiteral("visfat"), water = QStringLiteral("water"),
                         bmr = QStringLiteral("bmr"), muscle = QStringLiteral("skeletalMuscle"),
                         bone = QStringLiteral("bone"), protein = QStringLiteral("protein"),
                         lbm = QStringLiteral("lbm");
    auto value = [&](const QString& key) { return r.value(key).toString(); };

    float visceral = NumberText::floatValue(r.value(visfat));
    if (visceral <= 1.0f)
        visceral = 1.0f;

    return {value(bodyFat), value(subfat), NumberText::oneDecimal(visceral),
            value(water),   value(bmr),    QStringLiteral("1"),
            value(muscle),  value(bone),   value(protein),
            value(lbm)};
}
