#pragma once

#include "platform/kit/KitDelegate.h"

// Told by an institution circle's details page that the user left the circle there.
class CircleDetailsViewControllerDelegate : public KitDelegate
{
public:
    virtual void exitCircleSuccess() = 0;
    // A delegate inside the circle (its feed) has nothing left to show once the user is out:
    // the details page then goes back to the root of the stack instead of reporting.
    virtual bool closesWithTheCircle() const { return false; }
};
