#include "platform/foundation/NullMarker.h"

QVariant NullMarker::value()
{
    return QVariant::fromValue(NullMarker());
}

bool NullMarker::is(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<NullMarker>();
}
