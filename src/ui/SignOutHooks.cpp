#include "ui/SignOutHooks.h"

#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"

namespace {
struct Hooks {
    std::function<void()> wipe;
    std::function<void()> clearCurrentUser;
    std::function<void()> releaseScale;
    std::function<void()> installedRelease;
};
Hooks& hooks()
{
    static Hooks h;
    return h;
}
} // namespace

void SignOutHooks::setWipeSignedInState(std::function<void()> wipe) { hooks().wipe = std::move(wipe); }
void SignOutHooks::setClearCurrentUser(std::function<void()> clear) { hooks().clearCurrentUser = std::move(clear); }
void SignOutHooks::setReleaseScaleLink(std::function<void()> release) { hooks().releaseScale = std::move(release); }
void SignOutHooks::installScaleLinkRelease(std::function<void()> release) { hooks().installedRelease = std::move(release); }

void SignOutHooks::wipeSignedInState()
{
    if (hooks().wipe)
        hooks().wipe();
    else
        QuenvarUserDefault::ClearAll();
}

void SignOutHooks::clearCurrentUser()
{
    if (hooks().clearCurrentUser)
        hooks().clearCurrentUser();
    else
        QuenvarUserDefault::SaveCurrentUser(std::nullopt);
}

void SignOutHooks::releaseScaleLink()
{
    if (hooks().releaseScale)
        hooks().releaseScale();
    else if (hooks().installedRelease)
        hooks().installedRelease();
}
