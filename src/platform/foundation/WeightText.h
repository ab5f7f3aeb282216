#pragma once

#include <QString>

namespace WeightText {

// "%.2f" with a trailing zero dropped: 70 gives "70.0", 60.5 "60.5", 70.25 "70.25".
QString twoDecimalsTrimmed(double weight);

} // namespace WeightText
