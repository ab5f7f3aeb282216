#pragma once

#include "AccountRecords.h"
#include "EndpointGroup.h"

// The SMS-code requests. A password reset rests only on a code this server made and "texted"
// (written to the log, where a developer reads it): a few per number and hour, each good for a
// few tries. For a registration the server approves a request for a number ("mob_type") or
// texts the code the phone made, which the phone checks itself; nothing the phone sends is ever
// recorded as a code, so a code a client chose or claims to have confirmed opens no account.
// Four digits fall to guessing in time: a number is sent a few codes a day at most, and its wrong
// tries have a daily ceiling of their own (AccountRoutes::wrongCodesPerDay).
//
// Codes go by road, as password checks do (SignInThrottle): a phone that sends the account's
// device token asks for and tries codes of its own, counted against its token alone, so that
// a stranger's asks and guesses never use up the owner's. Every other ask counts against the
// number, against the address it came from and against all addresses together.
class VerificationCodeRoutes : public EndpointGroup
{
public:
    explicit VerificationCodeRoutes(DevServerContext& context) : EndpointGroup(context), m_records(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply identifyingCode(const ApiRequest& request);
    ApiReply saveConfirmedCode(const ApiRequest& request);

    // How many codes one number may be sent within an hour, and within a day.
    static constexpr int sendsPerHour = 5;
    static constexpr int sendsPerDay = 10;
    // Codes sent on asks without the account's device token, from one address and from all,
    // within an hour.
    static constexpr int sendsPerAddressPerHour = 20;
    static constexpr int sendsPerHourOverall = 200;

private:
    // A registration needs a free number, a password reset a known one.
    std::optional<ApiReply> refusalFor(const QString& login, const QString& sendType) const;
    ApiReply issueResetCode(const QString& login, const ApiRequest& request);

    AccountRecords m_records;
};
