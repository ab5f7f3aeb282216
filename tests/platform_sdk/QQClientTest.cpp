// The QQ sign-in client stand-in: authorisation, the token it reports and the profile.
#include "platform/sdk/QQClient.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <gtest/gtest.h>

namespace {

class RecordingSession : public QQSessionDelegate
{
public:
    void tencentDidLogin() override { calls << "login"; }
    void tencentDidNotLogin(bool cancelled) override { calls << (cancelled ? "cancelled" : "failed"); }
    void tencentDidNotNetWork() override { calls << "no network"; }
    void getUserInfoResponse(const QQApiResponse& response) override
    {
        calls << "profile " + response.jsonResponse.value("nickname").toString();
    }
    QStringList calls;
};

TEST(QQClientTest, AuthorisationReportsTheTokenThenTheProfile)
{
    QQClient* client = QQClient::shared();
    RecordingSession session;
    client->setSessionDelegate(&session);
    EXPECT_FALSE(client->getUserInfo()) << "no profile before an authorisation";

    EXPECT_TRUE(client->authorize({"get_simple_userinfo"}));
    EXPECT_EQ(client->requestedPermissions(), QStringList{"get_simple_userinfo"});
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(1700000000);
    client->completeAuthorization("T0KEN", "OPENID", expiry);
    EXPECT_TRUE(session.calls.isEmpty()) << "callbacks come as tasks of their own";
    TestUi::settle();
    EXPECT_EQ(client->accessToken(), "T0KEN");
    EXPECT_EQ(client->openId(), "OPENID");
    EXPECT_EQ(client->expirationDate(), expiry);

    client->setUserInfo({{"nickname", "小鱼"}});
    EXPECT_TRUE(client->getUserInfo());
    client->refuseAuthorization(true);
    client->reportNoNetwork();
    TestUi::settle();
    EXPECT_EQ(session.calls, (QStringList{"login", "profile 小鱼", "cancelled", "no network"}));
    client->setSessionDelegate(nullptr);
}

TEST(QQClientTest, ADelegateThatSteppedDownHearsNothingMore)
{
    QQClient* client = QQClient::shared();
    RecordingSession first;
    RecordingSession second;
    client->setSessionDelegate(&first);
    client->completeAuthorization("T", "O", QDateTime::currentDateTime());
    client->setSessionDelegate(&second);
    TestUi::settle();
    EXPECT_TRUE(first.calls.isEmpty());
    EXPECT_TRUE(second.calls.isEmpty()) << "the call was meant for the first";
    client->setSessionDelegate(nullptr);
}

} // namespace
