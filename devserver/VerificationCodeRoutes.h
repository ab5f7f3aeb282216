#pragma once

#include "AccountRecords.h"
#include "EndpointGroup.h"

// The SMS-code requests. The phone checks the codes it texts through its SMS client; the server
// approves a request for a number ("mob_type"), "texts" a code the phone made (written to the
// log, where a developer reads it) and records confirmed codes for the password reset.
class VerificationCodeRoutes : public EndpointGroup
{
public:
    explicit VerificationCodeRoutes(DevServerContext& context) : EndpointGroup(context), m_records(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply identifyingCode(const ApiRequest& request);
    ApiReply saveConfirmedCode(const ApiRequest& request);

private:
    // A registration needs a free number, a password reset a known one.
    std::optional<ApiReply> refusalFor(const QString& login, const QString& sendType) const;
    bool recordCode(const QString& login, const QString& sendType, const QString& code);

    AccountRecords m_records;
};
