#include "ui/AppContext.h"

namespace {
struct SharedContext {
    std::function<HealthStore*()> healthStore;
    QVariantMap chartFirstPoint;
    std::function<void()> latestMeasurementRefresh;
    bool isFrom21PushMessage = false;
};
SharedContext& appContext()
{
    static SharedContext context;
    return context;
}
} // namespace

HealthStore* AppContext::healthStore()
{
    return appContext().healthStore ? appContext().healthStore() : nullptr;
}

void AppContext::setHealthStoreSource(std::function<HealthStore*()> source)
{
    appContext().healthStore = std::move(source);
}

QVariantMap AppContext::chartViewFirstPointDic()
{
    return appContext().chartFirstPoint;
}

void AppContext::setChartViewFirstPointDic(const QVariantMap& point)
{
    appContext().chartFirstPoint = point;
}

void AppContext::refreshLatestMeasurement()
{
    if (appContext().latestMeasurementRefresh)
        appContext().latestMeasurementRefresh();
}

void AppContext::setLatestMeasurementRefresh(std::function<void()> refresh)
{
    appContext().latestMeasurementRefresh = std::move(refresh);
}

bool AppContext::isFrom21PushMessage()
{
    return appContext().isFrom21PushMessage;
}

void AppContext::setIsFrom21PushMessage(bool fromPush)
{
    appContext().isFrom21PushMessage = fromPush;
}
