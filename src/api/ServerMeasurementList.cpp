#include "api/ServerMeasurementList.h"

#include <QVariantMap>

QVariantList ServerMeasurementList::of(const QVariant& data)
{
    const QVariant measurements = data.toMap().value(QStringLiteral("measurements"));
    if (measurements.typeId() == QMetaType::QVariantMap)
        return measurements.toMap().value(QStringLiteral("measurement")).toList();
    QVariantList list;
    for (const QVariant& item : measurements.toList())
        list.append(item.toMap().value(QStringLiteral("measurement")));
    return list;
}
