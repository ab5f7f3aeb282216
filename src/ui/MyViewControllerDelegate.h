#pragma once

// What the my page asks of the five-tab container: after a change of the shown user it goes
// back to the measuring tab.
class MyViewControllerDelegate
{
public:
    virtual ~MyViewControllerDelegate() = default;
    virtual void clickDockItemOne() = 0;
};
