#pragma once

#include "AccountRecords.h"
#include "EndpointGroup.h"
#include "RecentEvents.h"
#include "SignInThrottle.h"

#include <functional>

// Sign-up, sign-in (password, QQ and session key), passwords, family members and profiles.
class AccountRoutes : public EndpointGroup
{
public:
    explicit AccountRoutes(DevServerContext& context) : EndpointGroup(context), m_records(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply signUp(const ApiRequest& request);
    ApiReply signIn(const ApiRequest& request);
    ApiReply sessionSignIn(const ApiRequest& request);
    ApiReply changePassword(const ApiRequest& request);
    ApiReply resetPassword(const ApiRequest& request);
    ApiReply memberSignUp(const ApiRequest& request);
    ApiReply deleteMember(const ApiRequest& request);
    ApiReply saveProfile(const ApiRequest& request);
    ApiReply resetGoal(const ApiRequest& request);
    ApiReply familyList(const ApiRequest& request);
    ApiReply qqSignUp(const ApiRequest& request);
    ApiReply bindQQ(const ApiRequest& request);
    ApiReply bindPhone(const ApiRequest& request);

    // How long a code stays good for a password reset, and how many wrong guesses it survives.
    static constexpr int codeLifetimeSeconds = 30 * 60;
    static constexpr int codeTries = 5;
    // Wrong codes a number may be tried with within a day, over all its codes: past them no code
    // is checked until the oldest is a day old.
    static constexpr int wrongCodesPerDay = 10;

private:
    // The refusal of a profile value (or of the person's id in `idField`) in no form the app sends.
    std::optional<ApiReply> misfit(const ApiRequest& request, const QString& idField = QString()) const;
    // A signed-in reply: {"user": the account with a new session key, and the phone's device
    // token when `deviceToken` gives one}. Both are written in one transaction.
    ApiReply signedIn(qint64 accountId, const std::function<QString()>& deviceToken = {});
    // The refusal of a password check the throttle holds back.
    std::optional<ApiReply> mustWait(const SignInThrottle::Attempt& attempt, const SignInThrottle::Standing& standing) const;
    // Stores the request's "avatar" file part as the user's head image; true when there is none.
    bool keepAvatar(qint64 userId, const ApiRequest& request);

    AccountRecords m_records;
    // Sign-ups of each address within the hour.
    RecentEvents m_signUps{3600};
};
