#pragma once

#include "AccountRecords.h"
#include "EndpointGroup.h"
#include "RecentEvents.h"
#include "SignInThrottle.h"

#include <QStringList>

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
    // Wrong codes tried without the account's device token, from one address within a day and
    // from all within an hour: past them no such code is checked.
    static constexpr int wrongCodesPerAddressPerDay = 30;
    static constexpr int wrongCodesPerHourOverall = 300;

private:
    // The refusal of a profile value (or of the person's id in `idField`) in no form the app sends.
    std::optional<ApiReply> misfit(const ApiRequest& request, const QString& idField = QString()) const;
    // A signed-in reply: {"user": the account with a new session key, and the phone's device
    // token when `deviceToken` gives one}. Both are written in one transaction.
    ApiReply signedIn(qint64 accountId, const std::function<QString()>& deviceToken = {});
    // The refusal of a password check the throttle holds back.
    std::optional<ApiReply> mustWait(const SignInThrottle::Attempt& attempt, const SignInThrottle::Standing& standing) const;
    // The refusal of a head image that would take `accountId`'s files past their quota.
    std::optional<ApiReply> headImagePastQuota(const ApiRequest& request, qint64 accountId) const;
    // Stores the request's "avatar" file part as the user's head image, counted against
    // `accountId`'s files, or removes it ("avatar_have_flag" 2); true when there is neither. The
    // picture it replaced, when no row shows it any more, is no longer listed: its key goes to
    // `replaced`, for its file to go once the transaction is committed.
    bool keepAvatar(qint64 userId, qint64 accountId, const ApiRequest& request, QStringList* replaced);

    AccountRecords m_records;
    // The refusal of a request whose QQ identity ("qq_openid") comes without QQ's valid token for
    // it ("qq_access_token"), or while such refusals of it or of its address make it wait.
    std::optional<ApiReply> qqUnproven(const ApiRequest& request);
    // The refusal of a new account past the sign-up bounds; nothing, and the sign-up counted, when
    // it is within them.
    std::optional<ApiReply> signUpRefused(const ApiRequest& request);

    // Sign-ups of each address within the hour, and of all addresses.
    RecentEvents m_signUps{3600};
    RecentEvents m_allSignUps{3600};
};
