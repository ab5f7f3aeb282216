#pragma once

#include "platform/kit/KitDelegate.h"

#include <QVariantMap>

// Who gets the base measurement the chooser's user picked for a new plan: "weight", "fatRate"
// and "measurementId" as the measurement holds them.
class FitnessMethodChooseDataViewControllerDelegate : public KitDelegate
{
public:
    virtual ~FitnessMethodChooseDataViewControllerDelegate() = default;
    virtual void turnBackMeasurementDataToStartController(const QVariantMap& choice) = 0;
};
