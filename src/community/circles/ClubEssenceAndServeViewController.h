#pragma once

#include "community/circles/CircleHomeContainer.h"

// The home of an institution circle: "圈子" its topic feed, "精华" its essence posts, "玩玩" the
// games page.
class ClubEssenceAndServeViewController : public CircleHomeContainer
{
    Q_OBJECT
public:
    explicit ClubEssenceAndServeViewController(QWidget* parent = nullptr);

protected:
    QStringList segmentTitles() const override;
    QList<ViewController*> createChildViewControllers() override;
};
