#pragma once

#include <QString>

#include <functional>

class ViewController;

// Opening the diet and sports diary, the same from every button that opens it: only the
// account owner, one request at a time, only online; today's day is fetched first and the diary
// opens on it, with the day's record id and weight remembered for the library pages.
struct DietDiaryOpenRequest
{
    bool visitor = false;
    QString usertype;
    bool requestInFlight = false;
    // The opener's own busy indicator and tap guard: begun as the request leaves, ended when its
    // reply is handled (not after a forced sign-out, which replaces the window's root).
    std::function<void()> begin;
    std::function<void()> end;
};

namespace DietDiaryOpener {

void open(ViewController* opener, const DietDiaryOpenRequest& request);

} // namespace DietDiaryOpener
