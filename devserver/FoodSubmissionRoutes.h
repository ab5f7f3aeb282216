#pragma once

#include "EndpointGroup.h"

#include <QJsonArray>

// Submissions of the account owner's own foods, dishes and sports to the library's review: the
// three category lists the forms offer, and the three submissions. A submission names the
// manual record it came from, a category of its own list, a heat and a description, and may
// carry nutrients and raw materials (bracket-notation lists) and the key of a picture the cloud
// store holds; "id" sends a rejected submission of the same account again.
class FoodSubmissionRoutes : public EndpointGroup
{
public:
    explicit FoodSubmissionRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply foodCategories(const ApiRequest& request);
    ApiReply dishCategories(const ApiRequest& request);
    ApiReply sportCategories(const ApiRequest& request);
    ApiReply uploadFood(const ApiRequest& request);
    ApiReply uploadDish(const ApiRequest& request);
    ApiReply uploadSport(const ApiRequest& request);
    // The review state of the newest submission of a manual record ("record_id"): 1 under
    // review, 2 refused (with the submission's "id" and the reviewer's "check_demo"), 3 accepted.
    ApiReply reviewState(const ApiRequest& request);

    static QJsonArray categories(const QString& kind);
    // The elements of a list sent as "name[][key]" pairs, in order; a key met again starts the
    // next element.
    static QJsonArray bracketList(const ApiRequest& request, const QString& name);

    static constexpr int heatLimit = 10000;
    static constexpr int kSubmissionUnderReview = 1;
    static constexpr int kSubmissionRefused = 2;
    static constexpr int kSubmissionAccepted = 3;

private:
    ApiReply categoryReply(const ApiRequest& request, const QString& kind, const QString& listKey);
    ApiReply submit(const ApiRequest& request, const QString& kind);
};
