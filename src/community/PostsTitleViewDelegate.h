#pragma once

#include "platform/kit/KitDelegate.h"

class Posts;

// Told which post a compact topic row showed when it was tapped.
class PostsTitleViewDelegate : public KitDelegate
{
public:
    virtual ~PostsTitleViewDelegate() = default;
    virtual void tapOnePosts(const Posts& posts) = 0;
};
