#pragma once

#include "platform/kit/KitDelegate.h"

// What a user circle's details page reports to the list that opened it.
class CreatedCircleDetailsReports : public KitDelegate
{
public:
    virtual void exitCreatedCircleSuccess() = 0;
    virtual void applyJoinCreatedCircleSuccess() = 0;
};
