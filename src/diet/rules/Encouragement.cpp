#include "diet/rules/Encouragement.h"

#include "diet/rules/DiaryDay.h"
#include "platform/foundation/NumberText.h"

Encouragement::Encouragement(int basic, int intake, int consume, double weightKg, EnergyUnit unit)
    : m_remaining(qint64(basic) - intake + consume), m_weight(weightKg), m_unit(unit)
{
}

Encouragement Encouragement::forDay(const QVariantMap& day, EnergyUnit unit)
{
    return Encouragement(DiaryDay::basic(day), DiaryDay::intake(day), DiaryDay::consume(day),
                         NumberText::floatValue(day.value(QStringLiteral("weight"))), unit);
}

Encouragement::Case Encouragement::kind() const
{
    if (m_remaining < -100)
        return Case::Surplus;
    return m_remaining > 100 ? Case::Deficit : Case::Balanced;
}

QString Encouragement::gramsText() const
{
    // In 64 bits: the product overflows 32 bits from 2,147,484 kcal on.
    const qint64 amount = m_remaining < 0 ? -m_remaining : m_remaining;
    return NumberText::noDecimals(double(amount * 1000) / 7000.0);
}

QString Encouragement::text() const
{
    const qint64 amount = m_remaining < 0 ? -m_remaining : m_remaining;
    const QString energy = m_unit == EnergyUnit::Kilojoules ? NumberText::noDecimals(double(amount) * 4.185)
                                                            : NumberText::integer(amount);
    const QString unit = EnergyText::unitName(m_unit);
    switch (kind()) {
    case Case::Surplus:
        return QStringLiteral("您多摄入的%1%2可能会给您增加%3g脂肪，如果您每天保持的话。").arg(energy, unit, gramsText());
    case Case::Deficit:
        return QStringLiteral("您少摄入的%1%2可能会给您减少%3g脂肪，如果您每天保持的话。").arg(energy, unit, gramsText());
    case Case::Balanced:
        break;
    }
    return QStringLiteral("如果每天都能像今天,您将继续保持您⺫前的体重不变。");
}

QString Encouragement::projectedWeightText() const
{
    const double weight = kind() == Case::Balanced ? m_weight : m_weight + (double(-m_remaining) / 7000.0) * 10 * 7;
    return NumberText::oneDecimal(weight) + QStringLiteral("kg");
}
