#pragma once

// Hears the push switch of the system tab's menu: 1 when it is now on, 0 when off.
class SystemListTableViewCellDelegate
{
public:
    virtual ~SystemListTableViewCellDelegate() = default;
    virtual void receivePushFlag(int flag) = 0;
};
