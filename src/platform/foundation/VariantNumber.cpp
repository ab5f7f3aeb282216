#include "platform/foundation/VariantNumber.h"

#include <QVariant>

bool VariantNumber::is(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool: case QMetaType::Long:
    case QMetaType::Short: case QMetaType::ULong: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
