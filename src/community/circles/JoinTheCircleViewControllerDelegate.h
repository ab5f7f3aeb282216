#pragma once

#include "platform/kit/KitDelegate.h"

// Told by the joining page of an institution circle that a request to join was sent.
class JoinTheCircleViewControllerDelegate : public KitDelegate
{
public:
    virtual void applyJoinCircleSuccess() = 0;
};
