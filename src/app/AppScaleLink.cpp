#include "app/AppScaleLink.h"

#include "scale/rules/BLEAPI.h"

namespace {
struct Calls {
    std::function<void(bool)> currentView;
    std::function<void()> connect;
    std::function<void()> disconnect;
};
Calls& calls()
{
    static Calls c;
    return c;
}
} // namespace

void AppScaleLink::setCurrentView(bool showing)
{
    if (calls().currentView)
        calls().currentView(showing);
    else
        BLEAPI::defaultBLEAPI()->setCurrentView(showing);
}

void AppScaleLink::connect()
{
    if (calls().connect)
        calls().connect();
    else
        BLEAPI::defaultBLEAPI()->connectBLE();
}

void AppScaleLink::disconnect()
{
    if (calls().disconnect)
        calls().disconnect();
    else
        BLEAPI::defaultBLEAPI()->disconnectBLE();
}

void AppScaleLink::setCurrentViewCall(std::function<void(bool)> call) { calls().currentView = std::move(call); }
void AppScaleLink::setConnectCall(std::function<void()> call) { calls().connect = std::move(call); }
void AppScaleLink::setDisconnectCall(std::function<void()> call) { calls().disconnect = std::move(call); }
