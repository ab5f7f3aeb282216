#pragma once

#include "api/ClientCompletionBlock.h"
#include "platform/foundation/KillPoint.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// A change sent to the server whose phone side must not depend on the screen that sent it: the
// person may leave the screen before the answer comes. The completion it makes runs the phone
// side on every success, whether the screen is still there or not, and only then hands the
// answer to the screen, when it is still there, to show it. A failure goes to the screen; once
// the screen is gone it goes to `whenGone`, for the roads that must note it somewhere else (the
// phone side never ran, so the phone still holds what it held before the change was sent).
//
// `Outcome` is what the phone side reports to the screen (what it wrote, whether it could).
template <typename Outcome>
class ServerChange
{
public:
    using PhoneSide = std::function<Outcome(const QVariant& result)>;
    // `outcome` is empty exactly when `error` is set.
    using ScreenSide = std::function<void(const std::optional<Outcome>& outcome, const std::optional<ClientError>& error)>;
    using WhenGone = std::function<void(const ClientError& error)>;

    static ClientCompletionBlock completion(QObject* screen, PhoneSide phone, ScreenSide show,
                                            WhenGone whenGone = {})
    {
        QPointer<QObject> alive(screen);
        return [alive, phone = std::move(phone), show = std::move(show), whenGone = std::move(whenGone)](
                   const QVariant& result, const std::optional<ClientError>& error) {
            std::optional<Outcome> outcome;
            if (!error) {
                KillPoint::reach("server-change-answered");
                outcome = phone(result);
            }
            if (alive && show)
                show(outcome, error);
            else if (!alive && error && whenGone)
                whenGone(*error);
        };
    }
};
