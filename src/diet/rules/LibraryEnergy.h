#pragma once

#include "plans/rules/EnergyText.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The energy of a library entry, worked out from the item's reference values the way every
// screen of the library shows and saves it: the ratio and its products with whole amounts in
// single precision, the weight factor and the kilojoule factor in double precision, shown "%.f".
// An item whose reference amount or duration is 0 or missing has no energy (nullopt): screens
// show 0 for it and saving refuses it, so "inf" or "nan" never reaches a text or the server.
namespace LibraryEnergy {

// per_calorie ÷ per_intake × grams.
std::optional<double> foodInGrams(const QVariantMap& item, int grams);
// per_calorie ÷ per_intake × count × gramsPerUnit.
std::optional<double> foodInUnits(const QVariantMap& item, int count, int gramsPerUnit);
// per_calorie ÷ per_duration × minutes × (weight ÷ 60).
std::optional<double> sport(const QVariantMap& item, int minutes, float weight);

// "%.f" of the kilocalories, or of kilocalories × 4.185 in kilojoules; "0" without an energy.
QString shown(std::optional<double> kcal, EnergyUnit unit);
// The whole kilocalories as saved ("%.f"); "0" without an energy.
QString saved(std::optional<double> kcal);

// The texts of the item's own reference energy.
// The record page's header: "1749kj" (whole per_calorie × 4.185) or "418kcal" (as stored).
QString headerEnergy(const QVariantMap& item, EnergyUnit unit);
// The record page's standard line: "418kcal/100克", or "300kcal/60kg/60分钟" for a sport.
QString standardLine(const QVariantMap& item, bool sport, EnergyUnit unit);
// A list row's energy: the whole per_calorie (or it × 4.185 in "%.f"), the stored unit name, then
// "/100克" or "/60kg/60分钟" of the whole reference value.
QString rowEnergy(const QVariantMap& item, bool sport, EnergyUnit unit, const QString& storedUnitName);

// How many ASCII digits begin the text: the part drawn red.
int leadingDigitCount(const QString& text);

} // namespace LibraryEnergy
