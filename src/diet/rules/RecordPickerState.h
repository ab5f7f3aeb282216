#pragma once

#include "plans/rules/EnergyText.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The record page's two rows and the wheels that change them: the meal (or kind of exercise),
// and the amount with its unit (or the duration in hours and minutes). Every turn of a wheel
// applies at once to the row texts and to what saving reads; "确定" closes the panel.
class RecordPickerState
{
public:
    enum class Panel { Closed, Meal, Amount };
    // The untagged picker (meal, kind, or a food's amount and unit), and a sport's two wheels.
    enum class Wheel { Main, Hours, Minutes };

    // `fromType` 1 is a day's entry, 2 a library item.
    RecordPickerState(const QVariantMap& record, int selectedType, int fromType);

    bool isSport() const { return m_sport; }
    Panel panel() const { return m_panel; }

    // The columns: "早餐"... (or the two kinds); "克" and the item's units (or "分钟"); "1" to
    // "1000"; "0" to "23"; "0" to "59"; "小时"; "分钟".
    const QStringList& mealColumn() const { return m_meals; }
    const QStringList& unitColumn() const { return m_units; }
    static const QStringList& amountColumn();
    static const QStringList& hourColumn();
    static const QStringList& minuteColumn();
    // The columns a wheel shows while the panel is open.
    QList<QStringList> columns(Wheel wheel) const;
    // The rows the wheels start at.
    int startRow(Wheel wheel, int component) const;

    // A tap on a row: replaces an open panel (what was turned already stays applied).
    void openMealPanel();
    void openAmountPanel();
    // A wheel came to rest on a row. When a new unit moves the amount back to its start, the
    // answer is the amount row the main wheel's first column must turn to.
    std::optional<int> select(Wheel wheel, int row, int component, EnergyUnit unit, float weight);
    void confirm(EnergyUnit unit, float weight);
    // A save makes the chosen amount row the current row again.
    void keepAmountRow() { m_selectedRow = m_selectedQuantityRow; }

    // The two rows' right-hand texts.
    QString mealText() const { return m_mealText; }
    QString amountText() const { return m_amountText; }
    // The texts a page starts with (the entry's stored amount, or the zero text of an item).
    void resetTexts(EnergyUnit unit, float weight);

    // What saving reads.
    bool amountChosen() const { return m_quantity != 0; }
    int chosenMeal() const { return m_selectedType; }
    int chosenUnit() const { return m_selectedType2; }
    int amount() const;  // the remembered amount row's value, 1 to 1000
    int minutes() const;
    int gramsPerUnit(int unit) const;
    QString unitName(int unit) const { return m_units.value(unit); }

private:
    void apply(EnergyUnit unit, float weight);
    QString energyText(EnergyUnit unit, float weight) const;

    QVariantMap m_record;
    bool m_sport;
    int m_fromType;
    QStringList m_meals;
    QStringList m_units;
    Panel m_panel = Panel::Closed;

    int m_selectedRow = 0;
    int m_selectedRow2 = 0;
    int m_selectedRow3 = 0;
    int m_selectedRow4 = 0;
    int m_selectedQuantityRow = 0;
    int m_selectedType = 0;
    int m_selectedType2 = 0;
    int m_quantity = 0;

    QString m_mealText;
    QString m_amountText;
};
