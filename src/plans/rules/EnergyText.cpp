#include "EnergyText.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

namespace EnergyText {

EnergyUnit preferredUnit()
{
    const QString unit = UserDefaults::standard().stringForKey(QStringLiteral("heatQuantityUnit"));
    return unit == QLatin1String("kj") ? EnergyUnit::Kilojoules : EnergyUnit::Kilocalories;
}

QString value(int kcal, EnergyUnit unit)
{
    if (unit == EnergyUnit::Kilojoules)
        return NumberText::noDecimals(kcal * 4.185);
    return NumberText::integer(kcal);
}

QString unitName(EnergyUnit unit)
{
    return unit == EnergyUnit::Kilojoules ? QStringLiteral("kj") : QStringLiteral("kcal");
}

} // namespace EnergyText
