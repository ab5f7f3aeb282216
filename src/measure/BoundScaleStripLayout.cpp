#include "measure/BoundScaleStripLayout.h"

#include "platform/foundation/NumberText.h"
#include "scale/rules/CommonHelpScale.h"

double BoundScaleStripLayout::height(int boundScales)
{
    if (boundScales <= 3)
        return 200;
    return 200 + 70 * ((boundScales - 1) / slotsPerRow + 1);
}

QPointF BoundScaleStripLayout::slotOrigin(int index)
{
    return {(index % slotsPerRow) * slotWidth, 80.0 * (index / slotsPerRow + 1) - 20};
}

QString BoundScaleStripLayout::title(const QVariantMap& entry)
{
    const QString demo = entry.value(QStringLiteral("demo")).toString();
    if (!demo.isEmpty())
        return demo;
    return CommonHelp::getScaleNameWithServerScaleType(NumberText::intValue(entry.value(QStringLiteral("scale_type"))));
}

int BoundScaleStripLayout::entryIndexForTag(int tag, int boundScales)
{
    const int index = tag - firstScaleTag;
    return index >= 0 && index < boundScales ? index : -1;
}
