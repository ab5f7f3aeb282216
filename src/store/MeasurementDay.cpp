#include "store/MeasurementDay.h"

#include "store/QuenvarDB.h"

QDate MeasurementDay::earliest()
{
    // Asked at every save of a download: the day is worked out once.
    static const QDate first(2000, 1, 1);
    return first;
}

bool MeasurementDay::isTooEarly(const QVariant& date)
{
    if (date.typeId() != QMetaType::QString)
        return false;
    return isTooEarly(QuenvarDB::dayFromText(QStringView(*static_cast<const QString*>(date.constData())).left(10)));
}
