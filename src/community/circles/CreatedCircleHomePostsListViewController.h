#pragma once

#include "community/circles/CircleTopicFeed.h"

// "圈子" of a user circle's home. Every first page it handles, cached or fresh, gives the home
// the circle as the server now describes it.
class CreatedCircleHomePostsListViewController : public CircleTopicFeed
{
    Q_OBJECT
public:
    explicit CreatedCircleHomePostsListViewController(QWidget* parent = nullptr);

protected:
    QString cacheKey() const override;
    void firstPageHandled(const Circle& head) override;
    void openCircleDetails(const Circle& details) override;
};
