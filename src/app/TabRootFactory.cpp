#include "app/TabRootFactory.h"

#include "app/StartTabIndex.h"
#include "ui/PlaceholderViewController.h"

#include <QString>

#include <array>

namespace {

std::array<TabRootFactory::Factory, StartTabIndex::tabCount>& factories()
{
    static std::array<TabRootFactory::Factory, StartTabIndex::tabCount> list;
    return list;
}

bool valid(int index)
{
    return index >= 0 && index < StartTabIndex::tabCount;
}

} // namespace

ViewController* TabRootFactory::make(int index, MainViewController* container)
{
    if (!valid(index))
        return nullptr;
    if (const Factory& factory = factories()[index])
        if (ViewController* screen = factory(container))
            return screen;
    return new PlaceholderViewController(title(index));
}

void TabRootFactory::setFactory(int index, Factory factory)
{
    if (valid(index))
        factories()[index] = std::move(factory);
}

void TabRootFactory::reset()
{
    factories().fill(nullptr);
}

QString TabRootFactory::title(int index)
{
    static const char* const titles[] = {"体检", "服务", "vuri", "系统", "我的"};
    return valid(index) ? QString::fromUtf8(titles[index]) : QString();
}

QString TabRootFactory::imageName(int index)
{
    static const char* const names[] = {"tabbar_detection.png", "tabbar_server.png", "tabbar_zazAzozuv.png",
                                        "tabbar_system.png", "tabbar_my.png"};
    return valid(index) ? QString::fromLatin1(names[index]) : QString();
}
