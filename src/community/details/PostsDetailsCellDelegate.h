#pragma once

class PostsDetailsCellFrame;
class User;

// What the post row of the details screen tells its screen. Like and collect are reported after
// every change of the post, the optimistic one and the one that takes it back.
class PostsDetailsCellDelegate
{
public:
    virtual ~PostsDetailsCellDelegate() = default;
    virtual void checkUserInfoWithUser(const User& user) = 0;
    virtual void postsDetailsLike(PostsDetailsCellFrame* frame) = 0;
    virtual void postsDetailsCollect(PostsDetailsCellFrame* frame) = 0;
    virtual void postsDetailsComment(PostsDetailsCellFrame* frame) = 0;
};
