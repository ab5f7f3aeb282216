#pragma once

#include <QString>

// The texts of the numbers reply frames carry. Those of the values a frame word can hold are made
// once per process, a block of neighbouring values at a time, and lent as static texts, as the
// byte texts are (ScaleHex::decimalText): a reading then shares them without an allocation or a
// counted reference per slot, where each text was otherwise made and freed again with every
// frame. Larger and negative values are made each time. Thread-safe.
class ScaleNumberTexts
{
public:
    static QString tenths(int tenths);  // 653: "65.3"
    static QString integer(int value);  // 512: "512"
};
