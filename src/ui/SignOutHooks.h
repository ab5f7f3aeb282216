#pragma once

#include <functional>

// What the forced sign-out needs of the local store and the scale link. The store's steps run
// by default (QuenvarUserDefault::ClearAll, QuenvarUserDefault::SaveCurrentUser with nothing);
// releasing the scale (BLEAPI::defaultBLEAPI()->disconnectBLE()) is installed by main. Tests
// replace any of them; an empty function restores the default.
class SignOutHooks
{
public:
    static void setWipeSignedInState(std::function<void()> wipe);
    static void setClearCurrentUser(std::function<void()> clear);
    static void setReleaseScaleLink(std::function<void()> release);

    static void wipeSignedInState();
    static void clearCurrentUser();
    static void releaseScaleLink();
};
