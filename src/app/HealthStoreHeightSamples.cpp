#include "app/HealthStoreHeightSamples.h"

#include "platform/health/HealthStore.h"

bool HealthStoreHeightSamples::isHealthDataAvailable() const
{
    return m_store && HealthStore::isHealthDataAvailable();
}

void HealthStoreHeightSamples::saveHeightSample(double metres, const QDateTime& at)
{
    if (m_store)
        m_store->saveObject(HealthQuantitySample::make(HealthQuantityType::Height, metres, QStringLiteral("m"), at, at),
                            nullptr);
}
