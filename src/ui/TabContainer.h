#pragma once

class ViewController;
class Window;

// The five-tab container as the screens pushed onto its tabs see it.
class TabContainer
{
public:
    virtual ~TabContainer() = default;
    // Selects the measuring tab.
    virtual void jumpToDetectionViewController() = 0;

    // The container at the root of the window, or null when the root is another screen.
    static TabContainer* rootOf(Window* window);
};
