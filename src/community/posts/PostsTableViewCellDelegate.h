#pragma once

#include "community/rules/PostsCellFrame.h"
#include "platform/kit/DelegatePointer.h"

#include <QVariantMap>

#include <memory>

class User;

// What a post row tells the list that shows it. Likes and collects are sent by the row itself;
// the list hears of them afterwards (and again when one is taken back) and lays the row out.
class PostsTableViewCellDelegate : public KitDelegate
{
public:
    using Row = std::shared_ptr<PostsCellFrame>;

    virtual void checkUserInfoWithUser(const User& user) = 0;
    virtual void like(const Row& frame) = 0;
    virtual void collect(const Row& frame) = 0;
    virtual void comment(const Row& frame) = 0;
    virtual void reviewWithIndex(int threadIndex, const QVariantMap& review, const Row& frame) = 0;
    // Asked before a picture opens; false when the tap only closed the comment bar.
    virtual bool checkFirstResponerFromCommentBar() = 0;
    virtual void toMeasurement(const Row& frame) = 0;
    // The post's text was tapped outside its links: the list opens the post.
    virtual void openDetails(const Row& frame) = 0;
    // Only lists that delete answer it.
    virtual bool answersDel() const { return false; }
    virtual void del(const Row&) {}
};
