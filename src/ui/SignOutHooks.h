#pragma once

#include <functional>

// What the forced sign-out needs of the local store and the scale link: by default the store's
// wipe (QuenvarUserDefault::ClearAll), clearing the current user (SaveCurrentUser with nothing)
// and releasing the scale, which the app installs (AppWiring). Tests replace any of them to
// watch the order; an empty function restores the default.
class SignOutHooks
{
public:
    static void setWipeSignedInState(std::function<void()> wipe);
    static void setClearCurrentUser(std::function<void()> clear);
    static void setReleaseScaleLink(std::function<void()> release);
    static void installScaleLinkRelease(std::function<void()> release);

    static void wipeSignedInState();
    static void clearCurrentUser();
    static void releaseScaleLink();
};
