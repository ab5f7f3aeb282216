#pragma once

// Told of every tap on a dock item, also on the selected one.
class DockDelegate
{
public:
    virtual ~DockDelegate() = default;
    virtual void dockItemClick(int index) = 0;
};
