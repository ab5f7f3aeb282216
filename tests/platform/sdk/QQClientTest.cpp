// The QQ sign-in client stand-in: authorisation, the token it reports and the profile, and the
// question QQ puts to the user in the running program.
#include "platform/sdk/QQClient.h"

#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "platform/sdk/QQAccessToken.h"
#include "platform/sdkpages/QQAuthorizationPage.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QFile>
#include <QTemporaryDir>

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

// With QQ's question installed every authorisation ends: granted, in a token for the phone's QQ
// account and its profile; cancelled, in a refusal. Requests while it is up share the question.
TEST(QQClientTest, QQsQuestionEndsEachAuthorisation)
{
    struct Case {
        int screenHeight;
        int button;
        QStringList calls;
    };
    const Case cases[] = {
        {568, 1, {"login", "profile 阿青"}},
        {480, 0, {"cancelled"}},
    };
    AppSettings::set("qq-open-id", "QQ-PHONE-1");
    AppSettings::set("qq-nickname", QStringLiteral("阿青"));
    const QDateTime now(QDate(2026, 3, 1), QTime(8, 0));
    Clock::setFixed(now);
    QQAuthorizationPage::install();
    QQClient* client = QQClient::shared();
    for (const Case& c : cases) {
        ScreenProfile::setHeight(c.screenHeight);
        Window window;
        window.show();
        RecordingSession session;
        client->setSessionDelegate(&session);
        client->authorize({"get_simple_userinfo"});
        client->authorize({"get_simple_userinfo"});
        TestUi::settle();
        ASSERT_EQ(TestUi::alertMessages().size(), 1) << c.screenHeight;
        EXPECT_TRUE(TestUi::alertMessage().contains(QStringLiteral("阿青")));
        EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), (QStringList{"取消", "授权并登录"}));
        TestUi::saveScreenshot(&window, QStringLiteral("qq_authorization_page_%1").arg(c.screenHeight));

        ASSERT_TRUE(TestUi::answerAlert(c.button));
        TestUi::settle();
        if (c.button == 1)
            client->getUserInfo();
        TestUi::settle();
        EXPECT_EQ(session.calls, c.calls) << c.screenHeight;
        EXPECT_EQ(TestUi::shownAlert(), nullptr);
        if (c.button == 1) {
            EXPECT_EQ(client->openId(), "QQ-PHONE-1");
            EXPECT_FALSE(client->accessToken().isEmpty());
            EXPECT_EQ(client->expirationDate(), now.addDays(90));
        }
        client->setSessionDelegate(nullptr);
    }
    ScreenProfile::setHeight(568);
}

// QQ's key lives in a file both stand-ins read, made by the first, the owner's alone; the tokens
// QQ grants with it hold for their own identity until their expiry, and one that does not read
// as a key is never replaced by a new one.
TEST(QQClientTest, GrantedTokensHoldForTheirIdentityUnderTheSharedKey)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString keyFile = folder.filePath("qq.key");
    QString error;
    const QByteArray key = QQAccessToken::keyFrom(keyFile, &error);
    ASSERT_EQ(key.size(), 32) << error.toStdString();
    EXPECT_EQ(QFile::permissions(keyFile) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_EQ(QQAccessToken::keyFrom(keyFile), key) << "the second reader reads the same key";

    AppSettings::set("qq-key-file", keyFile);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QQClient* client = QQClient::shared();
    client->grant("QQ-PHONE-2", now.addDays(90));
    const QString token = client->accessToken();
    EXPECT_TRUE(QQAccessToken::isValid(key, "QQ-PHONE-2", token, now));
    EXPECT_FALSE(QQAccessToken::isValid(key, "QQ-PHONE-3", token, now)) << "another identity";
    EXPECT_FALSE(QQAccessToken::isValid(key, "QQ-PHONE-2", token, now.addDays(91))) << "past its expiry";
    EXPECT_FALSE(QQAccessToken::isValid(QByteArray(32, 'k'), "QQ-PHONE-2", token, now)) << "another key";
    EXPECT_FALSE(QQAccessToken::isValid(QByteArray(), "QQ-PHONE-2", token, now)) << "no key";

    // A damaged key file is reported, and kept as it is.
    const QString damaged = folder.filePath("damaged.key");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a key\n");
    }
    error.clear();
    EXPECT_TRUE(QQAccessToken::keyFrom(damaged, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    QFile kept(damaged);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a key\n"));
    AppSettings::set("qq-key-file", QString());
}

} // namespace
