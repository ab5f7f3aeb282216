#pragma once

// The community home's unread red point, as the container sets it from the notice list.
class CommunityRedPoint
{
public:
    virtual ~CommunityRedPoint() = default;
    // 1 shows the point, any other value hides it.
    virtual void showRedPointWithFlag(int flag) = 0;
};
