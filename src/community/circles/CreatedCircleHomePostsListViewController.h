#pragma once

#include "community/circles/CircleTopicFeed.h"
#include "community/circles/CreatedCircleDetailsViewControllerDelegate.h"

// "圈子" of a user circle's home. Every first page it handles, cached or fresh, gives the home
// the circle as the server now describes it.
class CreatedCircleHomePostsListViewController : public CircleTopicFeed,
                                                 public CreatedCircleDetailsViewControllerDelegate
{
    Q_OBJECT
public:
    explicit CreatedCircleHomePostsListViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    bool closesWithTheCircle() const override { return true; }

protected:
    QString cacheKey() const override;
    void firstPageHandled(const Circle& head, bool kept) override;
    void firstPageRefused(const QString& failure) override;
    void openCircleDetails(const Circle& details) override;
};
