#include "diet/rules/RecordPickerState.h"

#include "diet/rules/LibraryContext.h"
#include "diet/rules/LibraryEnergy.h"
#include "platform/foundation/NumberText.h"

namespace {

constexpr int kHundredGramsRow = 99;

QStringList numbers(int from, int to)
{
    QStringList list;
    list.reserve(to - from + 1);
    for (int n = from; n <= to; ++n)
        list.append(QString::number(n));
    return list;
}

} // namespace

RecordPickerState::RecordPickerState(const QVariantMap& record, int selectedType, int fromType)
    : m_record(record)
    , m_sport(LibraryContext::isSport(selectedType))
    , m_fromType(fromType)
    , m_meals(LibraryContext::pickerLabels(m_sport))
{
    if (m_sport) {
        m_units = QStringList{QStringLiteral("分钟")};
        m_selectedType = selectedType - 7;
    } else {
        m_units = QStringList{QStringLiteral("克")};
        for (const QVariant& unit : record.value(QStringLiteral("unit_type")).toList())
            m_units.append(unit.toMap().value(QStringLiteral("name")).toString());
        m_selectedType = selectedType - 1;
    }
    m_mealText = LibraryContext::listLabel(selectedType - 1);
}

const QStringList& RecordPickerState::amountColumn()
{
    static const QStringList list = numbers(1, 1000);
    return list;
}

const QStringList& RecordPickerState::hourColumn()
{
    static const QStringList list = numbers(0, 23);
    return list;
}

const QStringList& RecordPickerState::minuteColumn()
{
    static const QStringList list = numbers(0, 59);
    return list;
}

QList<QStringList> RecordPickerState::columns(Wheel wheel) const
{
    switch (wheel) {
    case Wheel::Hours:
        return {hourColumn(), QStringList{QStringLiteral("小时")}};
    case Wheel::Minutes:
        return {minuteColumn(), QStringList{QStringLiteral("分钟")}};
    case Wheel::Main:
        break;
    }
    if (m_panel == Panel::Meal)
        return {m_meals};
    return {amountColumn(), m_units};
}

int RecordPickerState::startRow(Wheel wheel, int component) const
{
    if (wheel == Wheel::Main && m_panel == Panel::Amount && component == 0)
        return kHundredGramsRow;
    return 0;
}

void RecordPickerState::openMealPanel()
{
    m_panel = Panel::Meal;
    m_selectedRow = 0;
    m_selectedRow2 = 0;
}

void RecordPickerState::openAmountPanel()
{
    m_panel = Panel::Amount;
    if (!m_sport) {
        m_selectedRow = kHundredGramsRow;
        m_selectedQuantityRow = kHundredGramsRow;
        m_selectedRow2 = 0;
    } else {
        m_selectedRow3 = 0;
        m_selectedRow4 = 0;
    }
}

std::optional<int> RecordPickerState::select(Wheel wheel, int row, int component, EnergyUnit unit, float weight)
{
    if (m_panel == Panel::Closed)
        return std::nullopt;
    std::optional<int> amountRowMoved;
    if (wheel == Wheel::Hours) {
        if (component == 0)
            m_selectedRow3 = qBound(0, row, 23);
    } else if (wheel == Wheel::Minutes) {
        if (component == 0)
            m_selectedRow4 = qBound(0, row, 59);
    } else if (component == 0) {
        m_selectedRow = row;
        if (m_panel == Panel::Amount)
            m_selectedQuantityRow = row;
    } else if (component == 1 && m_panel == Panel::Amount && !m_sport) {
        // A new unit starts its amount again: 100 grams, or one of the unit.
        m_selectedRow2 = qBound(0, row, int(m_units.size()) - 1);
        const int start = m_selectedRow2 == 0 ? kHundredGramsRow : 0;
        m_selectedRow = start;
        m_selectedQuantityRow = start;
        amountRowMoved = start;
    }
    apply(unit, weight);
    return amountRowMoved;
}

void RecordPickerState::confirm(EnergyUnit unit, float weight)
{
    if (m_panel == Panel::Closed)
        return;
    apply(unit, weight);
    m_panel = Panel::Closed;
}

void RecordPickerState::apply(EnergyUnit unit, float weight)
{
    if (m_panel == Panel::Meal) {
        m_selectedRow = qBound(0, m_selectedRow, int(m_meals.size()) - 1);
        m_mealText = m_meals.at(m_selectedRow);
        m_selectedType = m_selectedRow;
    } else if (m_panel == Panel::Amount) {
        m_amountText = energyText(unit, weight);
        m_selectedType2 = m_selectedRow2;
        m_quantity = 1;
    }
}

int RecordPickerState::amount() const
{
    return qBound(0, m_selectedQuantityRow, 999) + 1;
}

int RecordPickerState::minutes() const
{
    return m_selectedRow3 * 60 + m_selectedRow4;
}

int RecordPickerState::gramsPerUnit(int unit) const
{
    const QVariantList units = m_record.value(QStringLiteral("unit_type")).toList();
    return NumberText::intValue(units.value(unit - 1).toMap().value(QStringLiteral("per_intake")));
}

QString RecordPickerState::energyText(EnergyUnit unit, float weight) const
{
    const QString unitName = EnergyText::unitName(unit);
    if (m_sport) {
        const int m = minutes();
        return LibraryEnergy::shown(LibraryEnergy::sport(m_record, m, weight), unit) + unitName + QLatin1Char('/')
            + QString::number(m) + m_units.value(m_selectedRow2);
    }
    const int count = qBound(0, m_selectedRow, 999) + 1;
    if (m_selectedRow2 == 0)
        return LibraryEnergy::shown(LibraryEnergy::foodInGrams(m_record, count), unit) + unitName + QLatin1Char('/')
            + amountColumn().at(count - 1) + m_units.at(0);
    const int grams = gramsPerUnit(m_selectedRow2);
    return LibraryEnergy::shown(LibraryEnergy::foodInUnits(m_record, count, grams), unit) + unitName + QLatin1Char('/')
        + QString::number(count * grams) + QStringLiteral("克");
}

void RecordPickerState::resetTexts(EnergyUnit unit, float weight)
{
    const QString unitName = EnergyText::unitName(unit);
    // Row 2 has a text for a day's entry and for a library item only.
    if (m_fromType == 2) {
        m_amountText = QStringLiteral("0") + unitName + (m_sport ? QStringLiteral("/0分钟") : QStringLiteral("/0克"));
        return;
    }
    if (m_fromType != 1) {
        m_amountText.clear();
        return;
    }
    if (m_sport) {
        const QVariant stored = m_record.value(QStringLiteral("duration_value"));
        const auto energy = LibraryEnergy::sport(m_record, NumberText::intValue(stored), weight);
        m_amountText = LibraryEnergy::shown(energy, unit) + unitName + QLatin1Char('/') + NumberText::describe(stored)
            + QStringLiteral("分钟");
    } else {
        const QVariant stored = m_record.value(QStringLiteral("intake_value"));
        const auto energy = LibraryEnergy::foodInGrams(m_record, NumberText::intValue(stored));
        m_amountText = LibraryEnergy::shown(energy, unit) + unitName + QLatin1Char('/') + NumberText::describe(stored)
            + QStringLiteral("克");
    }
}
