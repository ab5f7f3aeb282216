#include "platform/foundation/AppHome.h"
#include "scale/rules/StoreScaleUserSource.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QString currentName(const StoreScaleUserSource& users)
{
    return users.GetCurrentUser().value_or(QVariantMap()).value("nick_name").toString();
}

// The link asks for the users on every composition frame: they are read once, and again as soon
// as the store changes them.
TEST(StoreScaleUserSourceTest, UsersAreReadOnceAndFollowEveryChangeOfTheStore)
{
    QuenvarDB().createDataBase();
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"nick_name", "anna"}, {"birthday", "1990-01-01"}});
    const StoreScaleUserSource users;
    EXPECT_EQ(currentName(users), "anna");
    EXPECT_FALSE(users.IsVistorInfo());
    EXPECT_FALSE(users.NeedToGetUserInfo());

    // Written behind the store's back, the file is not read again for the next frame.
    PropertyListFolder::documents().save("currentUser", QVariant(QVariantMap{{"id", "1"}, {"nick_name", "eve"}}));
    EXPECT_EQ(currentName(users), "anna");

    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"nick_name", "bert"}});
    EXPECT_EQ(currentName(users), "bert");
    EXPECT_TRUE(users.NeedToGetUserInfo());

    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}});
    EXPECT_TRUE(users.IsVistorInfo());
    EXPECT_EQ(users.GetVistorUser().value_or(QVariantMap()).value("nick_name"), QVariant("guest"));
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    EXPECT_FALSE(users.IsVistorInfo());

    QuenvarUserDefault::SaveExperienceInfo(QVariantMap{{"nick_name", "trial"}});
    EXPECT_TRUE(users.IsExperienceInfo());

    QuenvarUserDefault::ClearAll();
    EXPECT_FALSE(users.GetCurrentUser().has_value());
    EXPECT_FALSE(users.IsExperienceInfo());

    // Another home is another phone.
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"nick_name", "carl"}});
    EXPECT_EQ(currentName(users), "carl");
    QTemporaryDir other;
    AppHome::setPath(other.path());
    EXPECT_FALSE(users.GetCurrentUser().has_value());
    AppHome::setPath(TestEnvironment::homePath());
    EXPECT_EQ(currentName(users), "carl");
}

} // namespace
