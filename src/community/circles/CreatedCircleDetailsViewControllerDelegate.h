#pragma once

#include "platform/kit/KitDelegate.h"

// What a user circle's details page tells the screen that opened it. Every report is optional:
// a screen answers only those it acts on.
class CreatedCircleDetailsViewControllerDelegate : public KitDelegate
{
public:
    // The maker saved a new background (or other details) for the circle.
    virtual void modifyBackgroundImageSuccess() {}
    // The user left the circle there.
    virtual void exitCreatedCircleSuccess() {}
    // A request to join a circle that admits by request was sent.
    virtual void applyJoinCreatedCircleSuccess() {}
    // A delegate inside the circle (its feed) has nothing left to show once the user is out: the
    // details page then goes back to the root of the stack instead of reporting.
    virtual bool closesWithTheCircle() const { return false; }
};
