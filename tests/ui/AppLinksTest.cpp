#include "ui/AppScaleLink.h"
#include "ui/FirstPaint.h"

#include "support/QtPrinters.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

TEST(AppLinksTest, AReplacedScaleCallWinsAndAnEmptyOneRestoresTheInstalledLink)
{
    QStringList calls;
    AppScaleLink::installLink({[&](bool showing) { calls << QStringLiteral("link view %1").arg(showing); },
                               [&] { calls << QStringLiteral("link connect"); },
                               [&] { calls << QStringLiteral("link disconnect"); }});
    AppScaleLink::setDisconnectCall([&] { calls << QStringLiteral("test disconnect"); });
    AppScaleLink::setCurrentView(true);
    AppScaleLink::connect();
    AppScaleLink::disconnect();
    AppScaleLink::setDisconnectCall(nullptr);
    AppScaleLink::disconnect();
    EXPECT_EQ(calls, (QStringList{"link view 1", "link connect", "test disconnect", "link disconnect"}));
}

TEST(AppLinksTest, WorkWaitsForTheFirstPaintAndWorkWhoseContextWentIsDropped)
{
    QStringList ran;
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();

    FirstPaint::after(kept.get(), [&] { ran << QStringLiteral("before waiting"); });
    EXPECT_EQ(ran, QStringList{"before waiting"}) << "nothing waits: at once";

    FirstPaint::startWaiting();
    FirstPaint::after(kept.get(), [&] { ran << QStringLiteral("kept"); });
    FirstPaint::after(gone.get(), [&] { ran << QStringLiteral("gone"); });
    gone.reset();
    EXPECT_EQ(ran.size(), 1);
    FirstPaint::painted();
    EXPECT_EQ(ran, (QStringList{"before waiting", "kept"}));

    FirstPaint::startWaiting();
    FirstPaint::after(kept.get(), [&] { ran << QStringLiteral("abandoned"); });
    FirstPaint::abandon();
    FirstPaint::after(kept.get(), [&] { ran << QStringLiteral("after abandon"); });
    // A later wait does not bring back what the abandoned one held.
    FirstPaint::startWaiting();
    FirstPaint::painted();
    EXPECT_EQ(ran, (QStringList{"before waiting", "kept", "after abandon"}));
}
