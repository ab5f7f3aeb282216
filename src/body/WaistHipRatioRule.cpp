#include "body/WaistHipRatioRule.h"

QString WaistHipRatioRule::ratioText(int waist, int hip)
{
    return QStringLiteral("%1cm / %2cm").arg(waist).arg(hip);
}
