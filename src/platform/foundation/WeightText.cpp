#include "platform/foundation/WeightText.h"

#include "platform/foundation/NumberText.h"

#include <QStringList>

namespace WeightText {

QString twoDecimalsTrimmed(double weight)
{
    QString text = NumberText::format("%.2f", weight);
    const QStringList pieces = text.split(QLatin1Char('.'));
    if (pieces.size() >= 2 && pieces.at(1).size() == 2 && pieces.at(1).endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace WeightText
