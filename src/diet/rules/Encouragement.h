#pragma once

#include "plans/rules/EnergyText.h"

#include <QString>
#include <QVariantMap>

// What a day like today does to body fat when kept up: the grams of fat its surplus adds or its
// deficit saves (7000 kcal a kilogram) and the weight after ten weeks of such days. Within 100
// kcal either side of zero the day counts as balanced.
class Encouragement
{
public:
    enum class Case { Surplus, Deficit, Balanced };

    Encouragement(int basic, int intake, int consume, double weightKg, EnergyUnit unit);
    // For a day record: its calories as integers and its "weight" text read as a float, as the
    // diary keeps it ("88.3" is 88.300003 kg, so a projection ending in a half rounds up).
    static Encouragement forDay(const QVariantMap& day, EnergyUnit unit);

    Case kind() const;
    QString text() const;
    QString gramsText() const;
    // "%.1f" of the projected weight, then "kg".
    QString projectedWeightText() const;

private:
    qint64 m_remaining;
    double m_weight;
    EnergyUnit m_unit;
};
