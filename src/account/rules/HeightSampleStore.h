#pragma once

#include <QDateTime>

// What a sign-in asks of the health store: whether the device keeps health data, and one height
// sample. The app installs the real store; without one the device keeps no health data.
class HeightSampleStore
{
public:
    virtual ~HeightSampleStore() = default;
    virtual bool isHealthDataAvailable() const = 0;
    // Starts and ends at `at`; the outcome is of no interest.
    virtual void saveHeightSample(double metres, const QDateTime& at) = 0;

    // Not owned; null when none is installed.
    static HeightSampleStore* shared();
    static void setShared(HeightSampleStore* store);
};
