#pragma once

#include "community/rules/Circle.h"
#include "platform/kit/IndexPath.h"
#include "platform/kit/KitDelegate.h"

// The list that shows circle rows: told of the actions a row allows, with the row and its circle.
class AddCirclePopularViewCellDelegate : public KitDelegate
{
public:
    // The user wants to join a circle he is not in and that admits joining.
    virtual void joinCircle(const IndexPath& indexPath, const Circle& circle) = 0;
    // The user confirmed leaving a circle he is a member of.
    virtual void exitCircle(const IndexPath& indexPath, const Circle& circle) = 0;
    // The user asks for the details of a circle that may be viewed.
    virtual void checkCircleDetails(const IndexPath& indexPath, const Circle& circle) = 0;
};
