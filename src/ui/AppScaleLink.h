#pragma once

#include <functional>

// What start-up, the life cycle and the screens ask of the shared scale link: clear its
// current-view flag, connect on activation, release the scale when the app resigns, hold it
// while the app is in the background, end its link before the process ends. The app
// installs the link's own calls (AppWiring); tests replace any of them, and an empty function
// restores the installed one.
class AppScaleLink
{
public:
    struct Calls {
        std::function<void(bool)> currentView;
        std::function<void()> connect;
        std::function<void()> disconnect;
        std::function<void()> endBeforeQuitting;
        std::function<void(bool)> background;
    };

    static void setCurrentView(bool showing);
    static void connect();
    static void disconnect();
    static void endBeforeQuitting();
    // The app has gone into the background (its window hidden or minimised) or come back.
    static void setInBackground(bool inBackground);

    static void installLink(Calls link);
    static void setCurrentViewCall(std::function<void(bool)> call);
    static void setConnectCall(std::function<void()> call);
    static void setDisconnectCall(std::function<void()> call);
    static void setBackgroundCall(std::function<void(bool)> call);
};
