#include "platform/kit/ViewController.h"
#include "ui/Destinations.h"
#include "ui/PlaceholderViewController.h"

#include "support/QtPrinters.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An entry the tests own, so the app's wiring of the real ones stays out of it.
Destination<QString, bool, QVariantMap>& profileEntry()
{
    static Destination<QString, bool, QVariantMap> entry("UserInfoViewController", {"name", "isAddUser", "userInfo"});
    return entry;
}

ViewController* named(const QString& name)
{
    auto* screen = new PlaceholderViewController(name);
    screen->setObjectName(name);
    return screen;
}

} // namespace

TEST(DestinationsTest, AnEmptyEntryMakesAPlaceholderNamedAfterTheScreenCarryingItsInputs)
{
    profileEntry().install(nullptr);
    std::unique_ptr<ViewController> page(profileEntry().make(QStringLiteral("添加本地家人"), true, {{"id", "7"}}));
    EXPECT_NE(qobject_cast<PlaceholderViewController*>(page.get()), nullptr);
    EXPECT_EQ(page->objectName(), "UserInfoViewController");
    EXPECT_EQ(page->title(), "UserInfoViewController");
    EXPECT_EQ(page->property("name"), QStringLiteral("添加本地家人"));
    EXPECT_EQ(page->property("isAddUser"), true);
    EXPECT_EQ(page->property("userInfo").toMap().value("id"), "7");
}

TEST(DestinationsTest, TheInstalledFactoryGetsTheInputsAndAnEmptyOneBringsThePlaceholderBack)
{
    QString seen;
    profileEntry().install([&](const QString& name, bool isAddUser, const QVariantMap& userInfo) {
        seen = QStringLiteral("%1 %2 %3").arg(name).arg(isAddUser).arg(userInfo.value("id").toString());
        return named(QStringLiteral("real"));
    });
    std::unique_ptr<ViewController> real(profileEntry().make(QStringLiteral("amy"), false, {{"id", "9"}}));
    EXPECT_EQ(real->objectName(), "real");
    EXPECT_EQ(seen, "amy 0 9");
    EXPECT_TRUE(profileEntry().isInstalled());

    profileEntry().install(nullptr);
    std::unique_ptr<ViewController> stand(profileEntry().make(QStringLiteral("amy"), false, {}));
    EXPECT_EQ(stand->objectName(), "UserInfoViewController");
    EXPECT_FALSE(profileEntry().isInstalled());
}

TEST(DestinationsTest, AFactoryThatMakesNothingLeavesThePlaceholderInItsPlace)
{
    profileEntry().install([](const QString&, bool, const QVariantMap&) -> ViewController* { return nullptr; });
    std::unique_ptr<ViewController> page(profileEntry().make(QStringLiteral("amy"), false, {}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "UserInfoViewController");
    profileEntry().install(nullptr);
}

TEST(DestinationsTest, StandInsOfTheChatAndThePlanPagesKeepTheirOwnTitles)
{
    Destinations::chat.install(nullptr);
    std::unique_ptr<ViewController> chat(Destinations::chat.make(QStringLiteral("admin"), QStringLiteral("Telvoria"),
                                                                   QStringLiteral("1")));
    EXPECT_EQ(chat->title(), "Telvoria");

    Destinations::planPage.install(nullptr);
    std::unique_ptr<ViewController> plan(Destinations::planPage.make(
        QStringLiteral("EditFitnessMethodViewController"), {{"planDetailsArray", QVariantList{1, 2}}}));
    EXPECT_EQ(plan->objectName(), "EditFitnessMethodViewController");
    EXPECT_EQ(plan->title(), "EditFitnessMethodViewController");
    EXPECT_EQ(plan->property("planDetailsArray"), QVariant(QVariantList{1, 2}));
}
