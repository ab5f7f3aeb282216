#pragma once

#include <functional>

// What start-up and the life cycle ask of the shared scale link (BLEAPI::defaultBLEAPI): clear
// its current-view flag, connect on activation, release the scale when the app resigns. Tests
// replace the calls; an empty function restores the link's own.
class AppScaleLink
{
public:
    static void setCurrentView(bool showing);
    static void connect();
    static void disconnect();

    static void setCurrentViewCall(std::function<void(bool)> call);
    static void setConnectCall(std::function<void()> call);
    static void setDisconnectCall(std::function<void()> call);
};
