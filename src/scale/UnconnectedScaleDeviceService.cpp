#include "scale/UnconnectedScaleDeviceService.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Reachability.h"

bool UnconnectedScaleDeviceService::isReachable() const
{
    return Reachability::isReachable();
}

void UnconnectedScaleDeviceService::saveDevice(const QVariantMap&, Completion completion)
{
    MainQueue::post([completion] { completion(QVariant(), QStringLiteral("亲，网络不给力哦！")); });
}
