#pragma once

#include "platform/kit/KitDelegate.h"

class Posts;
class PostsDetailsCellFrame;

// The opener of a post's details, told of what changed there so its own row of the post stays
// current without a reload. The frame's posts() is the changed post.
class PostsDetailsViewControllerDelegate : public KitDelegate
{
public:
    virtual ~PostsDetailsViewControllerDelegate() = default;
    virtual void postsDetailsControllerLike(PostsDetailsCellFrame*) {}
    virtual void postsDetailsControllerCollect(PostsDetailsCellFrame*) {}
    virtual void refreshReviewListWithDetailsControllerPosts(Posts*) {}
};
