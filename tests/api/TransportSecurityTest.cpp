// Credentials stay off plain HTTP beyond this machine, and authenticated replies off the disk.
#include "ClientTestFixture.h"

#include "api/QuenvarClient.h"
#include "api/TransportSecurity.h"
#include "platform/foundation/AppHome.h"

#include <QCoreApplication>
#include <QDirIterator>

namespace {

// The cache writes its file after the reply has been handed over.
int cachedFiles()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    int count = 0;
    QDirIterator it(AppHome::filePath(QStringLiteral("Caches/QuenvarClient")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

TEST(TransportSecurity, UpgradesCredentialsToHttpsUnlessTheServerIsLocal)
{
    const QVariantMap session{{QStringLiteral("terminal_user_session_key"), QStringLiteral("k")}};
    const QVariantMap password{{QStringLiteral("password"), QStringLiteral("p")}};
    const QVariantMap emptyKey{{QStringLiteral("terminal_user_session_key"), QStringLiteral("")}};
    const QVariantMap plain{{QStringLiteral("page"), QStringLiteral("1")}};
    const QVariantMap smsCode{{QStringLiteral("login"), QStringLiteral("13800000000")}, {QStringLiteral("code"), QStringLiteral("4821")}};
    const QVariantMap qqSignIn{{QStringLiteral("login"), QStringLiteral("")}, {QStringLiteral("qq_openid"), QStringLiteral("5F3A")}};
    const QVariantMap qqToken{{QStringLiteral("access_token"), QStringLiteral("T0K")}, {QStringLiteral("openid"), QStringLiteral("")}};
    const QVariantMap qqOpenId{{QStringLiteral("openid"), QStringLiteral("5F3A")}};
    const struct
    {
        const char* url;
        QVariantMap params;
        const char* expected;
    } cases[] = {
        {"http://api.example.org/api/v5/a.json", session, "https://api.example.org/api/v5/a.json"},
        {"http://api.example.org:80/api/v5/a.json", password, "https://api.example.org/api/v5/a.json"},
        {"http://api.example.org:8080/api/v5/a.json", session, "https://api.example.org:8080/api/v5/a.json"},
        {"http://10.0.0.5/api/v5/a.json", session, "https://10.0.0.5/api/v5/a.json"},
        {"http://api.example.org/api/v5/a.json", plain, "http://api.example.org/api/v5/a.json"},
        {"http://api.example.org/api/v5/a.json", smsCode, "https://api.example.org/api/v5/a.json"},
        {"http://api.example.org/api/v5/a.json", qqSignIn, "https://api.example.org/api/v5/a.json"},
        {"http://api.example.org/api/v5/a.json", qqToken, "https://api.example.org/api/v5/a.json"},
        {"http://api.example.org/api/v5/a.json", qqOpenId, "https://api.example.org/api/v5/a.json"},
        {"http://127.0.0.1:8080/api/v5/a.json", qqSignIn, "http://127.0.0.1:8080/api/v5/a.json"},
        {"http://api.example.org/api/v5/a.json", emptyKey, "http://api.example.org/api/v5/a.json"},
        {"https://api.example.org/api/v5/a.json", session, "https://api.example.org/api/v5/a.json"},
        {"http://127.0.0.1:8080/api/v5/a.json", session, "http://127.0.0.1:8080/api/v5/a.json"},
        {"http://127.8.9.1/api/v5/a.json", session, "http://127.8.9.1/api/v5/a.json"},
        {"http://localhost:8080/api/v5/a.json", session, "http://localhost:8080/api/v5/a.json"},
        {"http://[::1]:8080/api/v5/a.json", session, "http://[::1]:8080/api/v5/a.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransportSecurity::securedUrl(QUrl(QString::fromLatin1(c.url)), c.params),
                  QUrl(QString::fromLatin1(c.expected)))
            << c.url;
    }
}

TEST_F(ClientTest, AuthenticatedRepliesAreNotKeptInTheDiskCache)
{
    const QString path = QStringLiteral("/api/v5/healths/notices.json");
    server->on("GET", path,
               ScriptedReply::envelope(20000, QVariantList()).withHeader("Cache-Control", "public, max-age=3600"));

    // The same cacheable reply, once before and once after signing in.
    QVariantMap anonymous;
    ClientCompletionRecorder first;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/healths/notices.json"), anonymous, first.block());
    ASSERT_TRUE(first.wait());
    const int afterAnonymous = cachedFiles();
    EXPECT_GT(afterAnonymous, 0);

    signIn(QStringLiteral("session-secret"));
    QVariantMap authenticated{{QStringLiteral("page"), QStringLiteral("2")}};
    ClientCompletionRecorder second;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/healths/notices.json"), authenticated, second.block());
    ASSERT_TRUE(second.wait());
    EXPECT_FALSE(second.error().has_value());
    EXPECT_EQ(cachedFiles(), afterAnonymous);
    EXPECT_EQ(server->lastRequest().field(QStringLiteral("terminal_user_session_key")), QStringLiteral("session-secret"));
}
