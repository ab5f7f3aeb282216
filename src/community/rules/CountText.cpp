#include "community/rules/CountText.h"

#include "platform/foundation/NumberText.h"

QString CountText::countStringWithCount(int count, const QString& placeholder)
{
    if (count == 0)
        return placeholder;
    if (count % 10000 == 0)
        return NumberText::integer(count / 10000) + QStringLiteral("万");
    const int thousands = count / 1000;
    const double tenThousands = thousands * 0.1;
    if (int(tenThousands) == 0)
        return NumberText::integer(count);
    QString text = NumberText::oneDecimal(tenThousands);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(2);
    return text + QStringLiteral("万");
}
