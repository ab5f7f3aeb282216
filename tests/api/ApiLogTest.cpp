// A refused request is logged under quenvar.api, with the server's code and without what was
// sent or answered, and only when QT_LOGGING_RULES asks for it.
#include "ClientTestFixture.h"

#include "api/QuenvarClient.h"
#include "support/LoggedRun.h"

namespace {

const QString secretPassword = QStringLiteral("hunter2-do-not-log");
const QString serverMessage = QStringLiteral("密码错误 answer-not-logged");
const QString refusedLine = QStringLiteral("quenvar.api: v5/users/sign_in.json refused with code 40017");

struct RulesCase
{
    const char* name;
    std::optional<QString> rules;
    bool logged;
};

std::ostream& operator<<(std::ostream& os, const RulesCase& c)
{
    return os << c.name;
}

class ApiLog : public ClientTest, public ::testing::WithParamInterface<RulesCase>
{
};

} // namespace

TEST_P(ApiLog, RefusedRequestIsLoggedWithItsCodeOnlyWhenAskedFor)
{
    if (LoggedRun::isHere()) {
        server->on("POST", QStringLiteral("/api/v5/users/sign_in.json"),
                   ScriptedReply::envelope(40017, QVariant(), serverMessage));
        ClientCompletionRecorder recorder;
        QVariantMap params{{QStringLiteral("login"), QStringLiteral("13800000000")},
                           {QStringLiteral("password"), secretPassword}};
        QuenvarClient::sharedClient()->postWithUrl(QStringLiteral("v5/users/sign_in.json"), params, recorder.block());
        ASSERT_TRUE(recorder.wait());
        ASSERT_TRUE(recorder.error().has_value());
        EXPECT_EQ(recorder.error()->domain(), serverMessage);
        return;
    }
    const RulesCase& c = GetParam();
    const LoggedRun::Output out = LoggedRun::start(c.rules);
    ASSERT_TRUE(out.passed) << out.text.toStdString();
    EXPECT_EQ(out.text.contains(refusedLine), c.logged) << out.text.toStdString();
    if (!c.logged)
        EXPECT_FALSE(out.text.contains(QStringLiteral("quenvar.api"))) << out.text.toStdString();
    EXPECT_FALSE(out.text.contains(secretPassword)) << out.text.toStdString();
    EXPECT_FALSE(out.text.contains(QStringLiteral("answer-not-logged"))) << out.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ApiLog,
    ::testing::Values(RulesCase{"NoRules", std::nullopt, false},
                      RulesCase{"EveryCategorysInfo", QStringLiteral("quenvar.*.info=true"), true},
                      RulesCase{"TheApisInfo", QStringLiteral("quenvar.api.info=true"), true},
                      RulesCase{"AnotherCategorysInfo", QStringLiteral("quenvar.store.info=true"), false},
                      RulesCase{"TheApisDebugOnly", QStringLiteral("quenvar.api.debug=true"), false}),
    [](const auto& info) { return std::string(info.param.name); });
