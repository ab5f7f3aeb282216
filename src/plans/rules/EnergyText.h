#pragma once

#include <QString>

// Energy is stored and passed in whole kilocalories; the user may read it in kilojoules.
enum class EnergyUnit { Kilocalories, Kilojoules };

namespace EnergyText {

// The unit the user chose ("heatQuantityUnit" in the preferences: "kj", else kcal).
EnergyUnit preferredUnit();

// kJ: "%.f" of kcal x 4.185; kcal: the whole number.
QString value(int kcal, EnergyUnit unit);
// "kj" or "kcal".
QString unitName(EnergyUnit unit);

} // namespace EnergyText
