#include "community/circles/CircleEssenceViewController.h"

#include "community/CommunityPageColour.h"

CircleEssenceViewController::CircleEssenceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CircleEssenceViewController"));
}

void CircleEssenceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    CommunityPageColour::fill(this);
}
