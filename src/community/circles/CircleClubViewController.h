#pragma once

#include "community/circles/CircleTopicFeed.h"

// "圈子" of an institution circle's home: the circle's topics under its head row.
class CircleClubViewController : public CircleTopicFeed
{
    Q_OBJECT
public:
    explicit CircleClubViewController(QWidget* parent = nullptr);

protected:
    QString cacheKey() const override;
};
