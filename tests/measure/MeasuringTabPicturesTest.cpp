// The measuring tab's own pictures on screen: the baby figure and its swinging feet, the baby's
// clothes buttons and editor rows, the bound-scale strip's add slot, the prompt bar, the alert
// about a damaged diary file. None is the generic placeholder of a missing picture.
#include "MeasureFixture.h"

#include "app/AppDelegate.h"
#include "diary/rules/MoodDiaryManager.h"
#include "diary/rules/MoodDiarySyncFlags.h"
#include "measure/BabyClothesEditorView.h"
#include "measure/BabyFigureView.h"
#include "measure/BoundScaleStripView.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "probes/DiskWaitCounter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cerrno>

namespace {

// The shown pictures under `root` that stand in for a missing one.
QStringList placeholdersShown(QWidget* root)
{
    QStringList found;
    for (ImageView* view : root->findChildren<ImageView*>())
        if (view->isVisible() && ImageLibrary::isPlaceholder(view->image()))
            found << view->objectName() + QStringLiteral(" in ") + view->parentWidget()->objectName();
    return found;
}

// How many pixels of the widget are neither transparent nor the background: something is drawn.
int drawnPixels(QWidget* widget)
{
    const QImage shot = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y).alpha() > 0)
                ++count;
    return count;
}

class MeasuringTabPicturesTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        MeasureFixture::SetUp();
        UserDefaults::standard().setBool(true, "isNotFirstIntoBabyModel");
        baby = addMember({{"serverID", "4096"}, {"nick_name", "豆豆"}, {"usertype", "3"}, {"birthday", "2025-06-01"},
                          {"height", "70"}, {"gender", "1"}},
                         3);
    }
    void TearDown() override
    {
        MeasureFixture::TearDown();
        ScreenProfile::setHeight(568);
    }

    // A new measuring screen of the height given, with the baby on it.
    BabyFigureView* showBabysScreen(int height)
    {
        ScreenProfile::setHeight(height);
        makeCurrent(baby);
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();
        return screen->resultCircle()->babyFigure();
    }

    QVariantMap baby;
};

TEST_F(MeasuringTabPicturesTest, ABabyOnTheScaleIsDrawnWithFeetThatSwingUntilTheWeightIsIn)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        BabyFigureView* figure = showBabysScreen(height);
        EXPECT_TRUE(figure->isVisible()) << "a baby without a weight yet is drawn in the circle";
        EXPECT_FALSE(figure->isShaking()) << "still until the scale weighs";

        screen->setupInitialWeight();  // the scale's first event
        ASSERT_TRUE(figure->isVisible());
        EXPECT_EQ(figure->bodyFrame(), height == 568 ? QRect(130, 68, 62, 108) : QRect(135, 53, 54, 84));
        EXPECT_GT(drawnPixels(figure), figure->bodyFrame().width() * figure->bodyFrame().height() / 3)
            << "a drawn baby, not two characters";
        EXPECT_TRUE(figure->isShaking());
        double widest = 0;
        ASSERT_TRUE(waitFor([&] {
            widest = qMax(widest, qAbs(figure->footAngle()));
            return widest > 12;
        })) << "the feet swing out";
        EXPECT_LE(widest, BabyFigureView::swingDegrees + 0.01);
        TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_feet_swinging_%1").arg(height));

        screen->removeani();  // the weighing is over
        EXPECT_FALSE(figure->isShaking());
        EXPECT_EQ(figure->footAngle(), 0);
        EXPECT_TRUE(figure->isVisible()) << "the figure stays until the result replaces it";
        EXPECT_EQ(placeholdersShown(window.get()), QStringList());
    }
}

// An adult's screen never draws the baby, so it does not read the baby's pictures; a baby's
// screen reads them as the figure is first drawn, and draws the same pictures in the same frames.
TEST_F(MeasuringTabPicturesTest, TheBabysPicturesAreReadWhenABabyIsFirstDrawn)
{
    showScreen();
    TestUi::settle();
    BabyFigureView* adultsFigure = screen->resultCircle()->babyFigure();
    EXPECT_FALSE(adultsFigure->isVisible());
    EXPECT_FALSE(adultsFigure->picturesLoaded()) << "an adult's screen leaves them unread";

    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        BabyFigureView* figure = showBabysScreen(height);
        ASSERT_TRUE(figure->isVisible());
        const QImage drawn = figure->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(figure->picturesLoaded());

        // The pictures for the screen's size, at rest, where the figure places them.
        const QString size = height == 568 ? QStringLiteral("-568h") : QString();
        const QRect body = figure->bodyFrame().translated(-figure->pos());
        const QRect right = height == 568 ? QRect(-8, 68, 38, 78) : QRect(-5, 53, 30, 65);
        const QRect left = height == 568 ? QRect(28, 68, 38, 78) : QRect(25, 53, 30, 65);
        // A foot hangs from the middle of its frame's top, where it turns.
        const auto foot = [&body](const QRect& frame) {
            const QRect inView = frame.translated(body.topLeft());
            return QRectF(inView.center().x() + 0.5 - inView.width() / 2.0, inView.top(), inView.width(), inView.height());
        };
        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(drawn.devicePixelRatio());
        // On the ground a grab starts from.
        expected.fill(figure->palette().color(QPalette::Window));
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(foot(right), ImageLibrary::imageNamed(QStringLiteral("detection_baby_rightFoot%1.png").arg(size)));
        painter.drawImage(foot(left), ImageLibrary::imageNamed(QStringLiteral("detection_baby_leftFoot%1.png").arg(size)));
        painter.drawImage(body, ImageLibrary::imageNamed(QStringLiteral("detection_baby_body%1.png").arg(size)));
        painter.end();
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(MeasuringTabPicturesTest, TheBabysClothesShowTheirPicturesOnTheButtonsAndInTheEditor)
{
    makeCurrent(baby);
    showScreen();
    ASSERT_EQ(screen->babyClothesButtons().size(), 3);
    for (Button* button : screen->babyClothesButtons()) {
        ASSERT_TRUE(button->isVisible());
        auto* picture = button->findChild<ImageView*>();
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(ImageLibrary::isPlaceholder(picture->image())) << button->objectName().toStdString();
    }
    ASSERT_TRUE(TestUi::tap(screen->babyClothesButtons().first()));
    TestUi::settle();
    auto* editor = window->findChild<BabyClothesEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(placeholdersShown(editor), QStringList());
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_clothes_pictures"));
}

TEST_F(MeasuringTabPicturesTest, TheScaleStripsAddSlotShowsItsPicture)
{
    UserDefaults::standard().setBool(true, QStringLiteral("DoShowCurrentDevice"));
    showScreen();
    ASSERT_TRUE(TestUi::tap(TestUi::find(navigation->navigationBar(), "addDeviceButton")));
    TestUi::settle();
    BoundScaleStripView* strip = screen->devicesView();
    ASSERT_NE(strip, nullptr);
    Button* add = strip->slot(0);
    ASSERT_NE(add, nullptr);
    auto* picture = add->findChild<ImageView*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(ImageLibrary::isPlaceholder(picture->image()));
    EXPECT_EQ(placeholdersShown(strip), QStringList());
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_scale_strip_add_slot"));
}

// A new reading's three values grow from a tenth of their size into place, as the rings grow.
TEST_F(MeasuringTabPicturesTest, ANewReadingsValuesGrowIntoPlace)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    scale->weigh();
    auto* weight = TestUi::find<QLabel>(screen, "weightDataLabel");
    ASSERT_TRUE(waitFor([&] { return weight && weight->text().endsWith(QStringLiteral("kg")); }));
    int smallest = weight->font().pixelSize();
    ASSERT_TRUE(waitFor(
        [&] {
            smallest = qMin(smallest, weight->font().pixelSize());
            return weight->font().pixelSize() == 16;
        },
        5000))
        << "ends at its own size";
    EXPECT_LT(smallest, 12) << "it started small";
    for (const char* name : {"waterDataLabel", "fatRateDataLabel"})
        EXPECT_EQ(TestUi::find<QLabel>(screen, QLatin1String(name))->font().pixelSize(), 16) << name;
    // Beside each name, its drawn arrow.
    for (const char* name : {"weightArrow", "waterArrow", "fatRateArrow"}) {
        auto* arrow = TestUi::find<ImageView>(screen, QLatin1String(name));
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_TRUE(arrow->isVisible()) << name;
        EXPECT_FALSE(arrow->image().isNull()) << name;
        EXPECT_FALSE(ImageLibrary::isPlaceholder(arrow->image())) << name;
    }
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_values_with_arrows"));
}

// A weighing the disk may have lost (every wait for it fails): the screen says it was not
// saved, in an alert over the measuring screen, at both heights.
TEST_F(MeasuringTabPicturesTest, AWeighingTheDiskMayHaveLostIsToldAsNotSaved)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        screen = nullptr;
        if (scale->isConnected()) {
            // Still linked from the first height: the new screen takes the link's replies.
            showScreen();
            ASSERT_TRUE(waitFor([&] { return link->currentPeripheral() != nullptr; }));
        } else {
            connectTo(scale);
        }
        // Another minute for each: a second weighing of the same second would be the first again.
        Clock::setFixed(Clock::now().addSecs(60));
        FailingDisk disk = FailingDisk::waits(EIO);
        scale->weigh();
        ASSERT_TRUE(waitFor([] { return TestUi::alertMessage() == QStringLiteral("保存失败！"); }, 5000))
            << TestUi::alertMessage().toStdString();
        TestUi::saveScreenshot(window.get(), height == 568 ? QStringLiteral("measuring_not_saved")
                                                           : QStringLiteral("measuring_not_saved_480"));
        disk.heal();
        ASSERT_TRUE(TestUi::answerAlert(0));
        EXPECT_EQ(TestUi::alertMessage(), QString());
    }
}

} // namespace

// Without a bound scale the prompt bar offers the bind page and a cross; both are the kit's
// buttons, so they follow the kit's touch and look: the bar wears the theme's colour at half
// strength (again after a theme change), and the cross closes it.
TEST_F(MeasuringTabPicturesTest, TheNoScalePromptAndItsCrossAreKitButtonsInTheThemesColour)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        UserDefaults::standard().setObject(QStringLiteral("charmingRed.png"), QStringLiteral("globalThemeColor"));
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();
        // Bluetooth on and no scale chosen: the next appearance offers the bind page.
        ASSERT_TRUE(waitFor([&] { return screen->weighingState()._isBLEOn; }));
        UserDefaults::standard().setBool(false, QStringLiteral("DoShowCurrentDevice"));
        screen->viewWillAppear(false);
        auto* bar = qobject_cast<Button*>(TestUi::findWidget(screen, "isSelectedDeviceView"));
        auto* cross = qobject_cast<Button*>(TestUi::findWidget(screen, "manualDismissIsSelectedDeviceView"));
        ASSERT_NE(bar, nullptr) << "the kit's button";
        ASSERT_NE(cross, nullptr) << "the kit's button";
        ASSERT_TRUE(waitFor([&] { TestUi::settle(); return bar->y() == 0; }));
        EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "isSelectedDeviceTotast")), QStringLiteral("未绑定设备，点击添加"));
        ASSERT_TRUE(cross->isVisible());
        EXPECT_EQ(cross->currentTitle(), QStringLiteral("✕"));
        EXPECT_EQ(bar->currentBackgroundColor(), QColor(209, 70, 131, 128));
        TestUi::saveScreenshot(window.get(), height == 568 ? QStringLiteral("measuring_no_scale_prompt")
                                                           : QStringLiteral("measuring_no_scale_prompt_480"));

        UserDefaults::standard().setObject(QStringLiteral("emeraldGreen.png"), QStringLiteral("globalThemeColor"));
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        UserDefaults::standard().setBool(false, QStringLiteral("DoShowCurrentDevice"));
        screen->viewWillAppear(false);
        TestUi::settle();
        EXPECT_EQ(bar->currentBackgroundColor(), QColor(32, 165, 88, 128)) << "the new theme's colour";

        ASSERT_TRUE(TestUi::tap(cross));
        EXPECT_TRUE(waitFor([&] { TestUi::settle(); return bar->y() == -30; })) << "the cross closes the bar";
        EXPECT_EQ(navigation->topViewController(), screen) << "and opens nothing";
    }
}

// A mood-diary file found damaged when the measuring tab looks for diary uploads left waiting:
// said over the tab, with the entries the merged list still holds kept.
TEST_F(MeasuringTabPicturesTest, ADamagedDiaryFileIsSaidOverTheTabAndItsEntriesStay)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        const MoodDiaryManager diaries = MoodDiaryManager::forCurrentUser();
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        for (const char* createdAt : {"2026-11-25 21:00:00", "2026-11-28 21:00:00"})
            ASSERT_TRUE(diaries.saveSingleMoodDiary({{"diary_id", "-1"}, {"user_id", "1024"}, {"measurement_id", "0"},
                                                     {"mood_type", "3"}, {"weather_type", "2"}, {"content", "日记"},
                                                     {"local_created_at", createdAt}}));
        UserDefaults::standard().setBool(true, MoodDiarySyncFlags::hasSavedKey(diaries.userServerId()));
        {
            QFile damaged(diaries.createUserMoodDiaryDirectory() + QStringLiteral("/unUploadedFilePath"));
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(QByteArray(400, '\xa7'));
        }
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();

        ASSERT_TRUE(waitFor([] { TestUi::settle(); return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->title(), QStringLiteral("温馨提示"));
        EXPECT_EQ(AlertView::topAlert()->message(), Localizable::text(QStringLiteral("moodDiaryFilesDamaged")));
        TestUi::saveScreenshot(window.get(), height == 568 ? QStringLiteral("measuring_diary_files_damaged")
                                                           : QStringLiteral("measuring_diary_files_damaged_480"));
        AlertView::topAlert()->pressButton(0);
        TestUi::settle();
        EXPECT_EQ(AlertView::topAlert(), nullptr);
        EXPECT_EQ(diaries.currentList().sectionCount(), 2) << "both entries still listed";
        EXPECT_EQ(diaries.getUnUploadDiaries().size(), 2) << "and their own file made again";
    }
}
