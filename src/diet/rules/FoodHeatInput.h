#pragma once

#include <QString>

// The food form's heat field takes kilocalories per 100 g up to 10000: a key that would make
// the value larger is refused with the message; taking text away is always allowed.
class FoodHeatInput
{
public:
    static QString limitText();  // "输入热量不能超过10000"
    // Whether replacing `length` units at `start` of `present` by `replacement` keeps the value
    // within the limit.
    static bool admits(const QString& present, int start, int length, const QString& replacement);
};
