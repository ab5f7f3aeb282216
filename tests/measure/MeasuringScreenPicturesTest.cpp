// Pictures of the measuring screen before, during and after a weighing, for an adult and a
// baby, in two themes, on both screen heights; each picture is checked for what it must show.
#include "MeasureFixture.h"

#include "app/AppDelegate.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBData.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QTimeLine>

TEST_F(MeasureFixture, PicturesBeforeDuringAndAfterAWeighing)
{
    UserDefaults::standard().setBool(true, "isNotFirstIntoBabyModel");
    const QVariantMap baby = addMember({{"serverID", "4096"}, {"nick_name", "豆豆"}, {"usertype", "3"},
                                        {"birthday", "2025-06-01"}, {"height", "70"}, {"gender", "1"}},
                                       3);
    for (int height : {568, 480}) {
        for (const char* theme : {"charmingRed.png", "skyBlue.png"}) {
            for (bool isBaby : {false, true}) {
                const QString name = QStringLiteral("measuring_%1_%2_%3")
                                         .arg(isBaby ? "baby" : "adult")
                                         .arg(QString::fromLatin1(theme).section('.', 0, 0))
                                         .arg(height);
                SCOPED_TRACE(name.toStdString());
                ScreenProfile::setHeight(height);
                UserDefaults::standard().setObject(QString::fromLatin1(theme), "globalThemeColor");
                UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
                AppDelegate::sharedAppDelegate()->setNavigationTheme();
                const QVariantMap who = isBaby ? baby : owner;
                makeCurrent(who);
                window = std::make_unique<Window>();
                screen = nullptr;
                showScreen();
                ASSERT_EQ(window->height(), height);
                TestUi::saveScreenshot(window.get(), name + QStringLiteral("_before"));

                auto* sign = window->findChild<ImageView*>(QStringLiteral("waitingSign"));
                ASSERT_NE(sign, nullptr);
                EXPECT_FALSE(sign->isVisible());
                screen->setupInitialWeight();  // the scale's first event
                // An adult's weighing spins an arc, drawn in the theme's colour over the circle.
                EXPECT_EQ(sign->isVisible(), !isBaby);
                if (!isBaby) {
                    const QImage arc = sign->image();
                    ASSERT_FALSE(arc.isNull());
                    EXPECT_FALSE(ImageLibrary::isPlaceholder(arc));
                    EXPECT_EQ(arc.deviceIndependentSize().toSize(), sign->size());
                    const QColor top = arc.pixelColor(arc.width() / 2, 3 * 2);
                    EXPECT_EQ(top.rgb(), AppDelegate::sharedAppDelegate()->gloablTextColor().rgb());
                }
                TestUi::saveScreenshot(window.get(), name + QStringLiteral("_during"));
                if (!isBaby) {
                    // A quarter of a second in, the arc has turned on smoothly to 112.5 degrees (a
                    // whole turn takes 0.8 s); held there while the picture is taken.
                    ASSERT_EQ(sign->timeLines().size(), 1);
                    QTimeLine* spin = sign->timeLines().first();
                    spin->setPaused(true);
                    spin->setCurrentTime(250);
                    EXPECT_DOUBLE_EQ(sign->rotation(), 112.5);
                    TestUi::saveScreenshot(window.get(), name + QStringLiteral("_during_turned"));
                }

                DBData().saveUserData({{"date", "2026-12-13 08:00:00"}, {"weight", isBaby ? "8.5" : "70.2"},
                                       {"bodyfat", isBaby ? "0" : "21.3"}, {"water", isBaby ? "0" : "55.1"},
                                       {"height", isBaby ? "70" : "175"}, {"userid", who.value("id")}},
                                      who.value("id").toString());
                screen->removeani();
                screen->viewWillAppear(false);
                TestUi::settle();
                const QString middle = TestUi::text(screen->resultCircle()->leftScoreLabel())
                                       + TestUi::text(screen->resultCircle()->rightScoreLabel());
                EXPECT_EQ(middle, isBaby ? QStringLiteral("8.5kg") : screen->resultCircle()->figure().left
                                                                     + screen->resultCircle()->figure().right);
                EXPECT_EQ(screen->babyClothesButtons().size() == 3 && screen->babyClothesButtons().first()->isVisible(),
                          isBaby);
                TestUi::saveScreenshot(window.get(), name + QStringLiteral("_after"));
            }
        }
    }
    ScreenProfile::setHeight(568);
}

// The missing-network and missing-Bluetooth signs wear the theme's colour, whichever theme is
// chosen. The network's shows once the network is gone.
TEST_F(MeasureFixture, SignsWearTheThemesColourWhenShown)
{
    for (const char* theme : {"charmingRed.png", "skyBlue.png"}) {
        SCOPED_TRACE(theme);
        UserDefaults::standard().setObject(QString::fromLatin1(theme), "globalThemeColor");
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();
        Reachability::shared()->setForced(false);
        TestUi::settle();
        const QColor colour = AppDelegate::sharedAppDelegate()->gloablTextColor();
        EXPECT_TRUE(TestUi::find(window.get(), "isReachableImageView")->isVisible());
        for (const auto& [name, picture] : {std::pair{"isReachableImageView", "detection_noWIFI.png"},
                                            std::pair{"isBLEOnImageView", "detection_noBLE.png"}}) {
            auto* sign = window->findChild<ImageView*>(QString::fromLatin1(name));
            ASSERT_NE(sign, nullptr) << name;
            EXPECT_EQ(sign->image(), ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(picture), colour))
                << name;
        }
        Reachability::shared()->setForced(std::nullopt);
    }
}

// Each sign's red cross shows exactly when its sign does: from the first picture on (a sign hidden
// before the screen was ever shown leaves no cross behind) and after every change.
TEST_F(MeasureFixture, EachCrossShowsOnlyWithItsSign)
{
    window = std::make_unique<Window>();
    screen = nullptr;
    showScreen();
    TestUi::settle();
    const auto expectCrossesFollow = [this](const char* when) {
        SCOPED_TRACE(when);
        for (const char* name : {"isReachableImageView", "isBLEOnImageView"}) {
            QWidget* sign = TestUi::find(window.get(), QString::fromLatin1(name));
            QWidget* cross = TestUi::find(window.get(), QString::fromLatin1(name) + QStringLiteral("Cross"));
            ASSERT_TRUE(sign && cross) << name;
            EXPECT_EQ(cross->isVisible(), sign->isVisible()) << name;
        }
    };
    expectCrossesFollow("first shown");
    Reachability::shared()->setForced(false);
    TestUi::settle();
    EXPECT_TRUE(TestUi::find(window.get(), "isReachableImageView")->isVisible());
    expectCrossesFollow("network gone");
    Reachability::shared()->setForced(true);
    TestUi::settle();
    EXPECT_FALSE(TestUi::find(window.get(), "isReachableImageView")->isVisible());
    expectCrossesFollow("network back");
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_signs_network_back"));
    Reachability::shared()->setForced(std::nullopt);
}
