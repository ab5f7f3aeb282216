#include "measure/RankingText.h"

#include "platform/foundation/NumberText.h"

QString RankingText::percentText(const QVariant& left, const QVariant& total)
{
    const float all = NumberText::floatValue(total);
    if (!(all > 0))
        return QString();
    return NumberText::oneDecimal(double(NumberText::floatValue(left) / all * 100.0f));
}

QString RankingText::percentTextInDouble(const QVariant& left, const QVariant& total)
{
    const double all = NumberText::doubleValue(total);
    if (!(all > 0))
        return QString();
    return NumberText::oneDecimal(NumberText::doubleValue(left) / all * 100.0);
}
