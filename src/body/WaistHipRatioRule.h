#pragma once

#include <QString>

// A waist and hip pair is kept only when the waist lies between half and one and a half times
// the hip, both ends included; the test is made in whole numbers so no rounding decides it.
class WaistHipRatioRule
{
public:
    static bool accepts(int waist, int hip) { return 2 * waist >= hip && 2 * waist <= 3 * hip; }
    static QString refusalMessage() { return QStringLiteral("您设置的腰臀围超出了范围，请重新设置。"); }
    // "80cm / 90cm", the text of an accepted pair on the form's row.
    static QString ratioText(int waist, int hip);
};
