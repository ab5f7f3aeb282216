#include "store/MeasurementDay.h"

#include "store/QuenvarDB.h"

QDate MeasurementDay::earliest() { return QDate(2000, 1, 1); }

bool MeasurementDay::isTooEarly(const QVariant& date)
{
    if (date.typeId() != QMetaType::QString)
        return false;
    return isTooEarly(QuenvarDB::dayFromText(QStringView(*static_cast<const QString*>(date.constData())).left(10)));
}
