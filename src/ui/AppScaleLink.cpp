#include "ui/AppScaleLink.h"

namespace {
struct ScaleLinkCalls {
    AppScaleLink::Calls link;
    AppScaleLink::Calls replaced;
};
ScaleLinkCalls& scaleLinkCalls()
{
    static ScaleLinkCalls calls;
    return calls;
}

template <typename Call, typename... Args>
void callFirst(const Call& replaced, const Call& link, Args... args)
{
    if (replaced)
        replaced(args...);
    else if (link)
        link(args...);
}
} // namespace

void AppScaleLink::setCurrentView(bool showing)
{
    callFirst(scaleLinkCalls().replaced.currentView, scaleLinkCalls().link.currentView, showing);
}

void AppScaleLink::connect()
{
    callFirst(scaleLinkCalls().replaced.connect, scaleLinkCalls().link.connect);
}

void AppScaleLink::disconnect()
{
    callFirst(scaleLinkCalls().replaced.disconnect, scaleLinkCalls().link.disconnect);
}

void AppScaleLink::endBeforeQuitting()
{
    callFirst(scaleLinkCalls().replaced.endBeforeQuitting, scaleLinkCalls().link.endBeforeQuitting);
}

void AppScaleLink::setInBackground(bool inBackground)
{
    callFirst(scaleLinkCalls().replaced.background, scaleLinkCalls().link.background, inBackground);
}

void AppScaleLink::installLink(Calls link) { scaleLinkCalls().link = std::move(link); }
void AppScaleLink::setCurrentViewCall(std::function<void(bool)> call) { scaleLinkCalls().replaced.currentView = std::move(call); }
void AppScaleLink::setConnectCall(std::function<void()> call) { scaleLinkCalls().replaced.connect = std::move(call); }
void AppScaleLink::setDisconnectCall(std::function<void()> call) { scaleLinkCalls().replaced.disconnect = std::move(call); }
void AppScaleLink::setBackgroundCall(std::function<void(bool)> call) { scaleLinkCalls().replaced.background = std::move(call); }
