#pragma once

#include <QVariantMap>

// One answer of the QQ open API: its return code and the reply as a JSON dictionary.
struct QQApiResponse
{
    int retCode = 0;
    QVariantMap jsonResponse;
};

// What the QQ sign-in client tells the screen that asked it to sign in.
class QQSessionDelegate
{
public:
    virtual ~QQSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool cancelled) { Q_UNUSED(cancelled); }
    virtual void tencentDidNotNetWork() {}
    virtual void getUserInfoResponse(const QQApiResponse& response) { Q_UNUSED(response); }
};
