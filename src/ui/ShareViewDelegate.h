#pragma once

// Hears which target the user picked on the share panel: 0 a circle, 1 Sina Weibo, 2 WeChat
// moments, 3 a WeChat friend, 4 a QQ friend.
class ShareViewDelegate
{
public:
    virtual ~ShareViewDelegate() = default;
    virtual void shareTo(int index) = 0;
};
