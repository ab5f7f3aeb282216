// A damaged store leaves its trace under quenvar.store: the set-aside as a warning, shown with no
// rules at all, and the take-over as an info line, shown only when QT_LOGGING_RULES asks for it.
#include "platform/foundation/AppHome.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreSchema.h"
#include "support/LoggedRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

const QString setAsideLine = QStringLiteral("quenvar.store: the store is damaged:");
const QString takeOverLine = QStringLiteral("quenvar.store: the new store took over the weighings of 0 people");

struct RulesCase
{
    const char* name;
    std::optional<QString> rules;
    bool warned;
    bool told;
};

std::ostream& operator<<(std::ostream& os, const RulesCase& c)
{
    return os << c.name;
}

class StoreLog : public ::testing::TestWithParam<RulesCase>
{
};

} // namespace

TEST_P(StoreLog, ADamagedStoreIsWarnedOfAndItsTakeOverToldWhenAskedFor)
{
    if (LoggedRun::isHere()) {
        const QString path = AppHome::documentFilePath(StoreSchema::databaseFileName);
        // Something SQLite cannot open in the store's place.
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        AppHome::setPath(AppHome::path());
        QuenvarDB().createDataBase();
        ASSERT_TRUE(QFileInfo(path).isFile());
        ASSERT_EQ(QuenvarDBManager::defaultDBManager()->keptAtTakeOver(), std::optional<int>(0));
        return;
    }
    const RulesCase& c = GetParam();
    const LoggedRun::Output out = LoggedRun::start(c.rules);
    ASSERT_TRUE(out.passed) << out.text.toStdString();
    EXPECT_EQ(out.text.contains(setAsideLine), c.warned) << out.text.toStdString();
    EXPECT_EQ(out.text.contains(takeOverLine), c.told) << out.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StoreLog,
    ::testing::Values(RulesCase{"NoRules", std::nullopt, true, false},
                      RulesCase{"EveryCategorysInfo", QStringLiteral("quenvar.*.info=true"), true, true},
                      RulesCase{"TheStoreSilenced", QStringLiteral("quenvar.store.warning=false"), false, false}),
    [](const auto& info) { return std::string(info.param.name); });
