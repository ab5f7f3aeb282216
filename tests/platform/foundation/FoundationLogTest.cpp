// A damaged file set aside is something truly wrong: its warning shows under quenvar.foundation
// with no rules at all, naming the file, and a rule can silence it.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoggedRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

struct RulesCase
{
    const char* name;
    std::optional<QString> rules;
    bool warned;
};

std::ostream& operator<<(std::ostream& os, const RulesCase& c)
{
    return os << c.name;
}

class FoundationLog : public ::testing::TestWithParam<RulesCase>
{
};

QString preferencesFile()
{
    return TestEnvironment::homePath() + QStringLiteral("/preferences.ini");
}

} // namespace

TEST_P(FoundationLog, DamagedPreferencesSetAsideAreWarnedOfByDefault)
{
    if (LoggedRun::isHere()) {
        QFile file(preferencesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(300, '\xa7')), 300);
        file.close();
        AppHome::setPath(TestEnvironment::homePath());  // a new launch on the same home
        // No file of the app's: set aside whole, and nothing tells how much was in it.
        EXPECT_TRUE(UserDefaults::standard().lossUncountedWhenRead());
        AppHome::setPath(TestEnvironment::homePath());
        return;
    }
    const RulesCase& c = GetParam();
    const LoggedRun::Output out = LoggedRun::start(c.rules);
    ASSERT_TRUE(out.passed) << out.text.toStdString();
    EXPECT_EQ(out.text.contains(QStringLiteral("quenvar.foundation: a file that does not read was set aside:")),
              c.warned)
        << out.text.toStdString();
    EXPECT_EQ(out.text.contains(QStringLiteral("/preferences.ini kept as ")), c.warned) << out.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FoundationLog,
    ::testing::Values(RulesCase{"NoRules", std::nullopt, true},
                      RulesCase{"EveryCategorysInfo", QStringLiteral("quenvar.*.info=true"), true},
                      RulesCase{"TheFoundationSilenced", QStringLiteral("quenvar.foundation.warning=false"), false}),
    [](const auto& info) { return std::string(info.param.name); });
