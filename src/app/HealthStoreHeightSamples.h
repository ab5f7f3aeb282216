#pragma once

#include "account/rules/HeightSampleStore.h"

class HealthStore;

// The sign-in's height sample written into the app's health store.
class HealthStoreHeightSamples : public HeightSampleStore
{
public:
    // Not owned; it outlives this object.
    explicit HealthStoreHeightSamples(HealthStore* store) : m_store(store) {}

    bool isHealthDataAvailable() const override;
    void saveHeightSample(double metres, const QDateTime& at) override;

private:
    HealthStore* m_store;
};
