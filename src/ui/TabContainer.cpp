#include "ui/TabContainer.h"

#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

TabContainer* TabContainer::rootOf(Window* window)
{
    return window ? dynamic_cast<TabContainer*>(window->rootViewController()) : nullptr;
}
