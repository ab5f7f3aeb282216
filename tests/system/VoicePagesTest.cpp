#include "system/MeasuringVoice.h"
#include "system/SelectionMark.h"
#include "system/VoiceViewController.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoundPlayer.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"
#include "ui/ImageLibrary.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

struct HeardSounds : SoundPlayer {
    void play(const QString& path, Completion completion) override
    {
        played << path;
        if (completion)
            completion();
    }
    QStringList played;
};

class VoicePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        SoundPlayer::setShared(&sounds);
    }
    void TearDown() override
    {
        SoundPlayer::setShared(nullptr);
        ScreenProfile::setHeight(568);
    }
    void openVoicePage()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        stack->pushViewController(new VoiceViewController, false);
        TestUi::settle();
    }
    template <typename Page>
    Page* openFromVoicePage(bool baby)
    {
        openVoicePage();
        auto* voice = qobject_cast<VoiceViewController*>(stack->topViewController());
        TestUi::tap(baby ? voice->babyRow() : voice->normalRow());
        TestUi::settle();
        return qobject_cast<Page*>(stack->topViewController());
    }
    static int tickedRow(TableView* table)
    {
        int ticked = -1;
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            table->scrollToRow({0, row}, TableView::ScrollPosition::None);
            TestUi::settle();
            if (SelectionMark::isSelected(table->cellForRow({0, row})))
                ticked = ticked == -1 ? row : -2;
        }
        return ticked;
    }
    void choose(TableView* table, int row)
    {
        table->scrollToRow({0, row}, TableView::ScrollPosition::None);
        TestUi::settle();
        TestUi::tap(table->cellForRow({0, row}));
        TestUi::settle();
    }

    HeardSounds sounds;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
};

TEST_F(VoicePagesTest, FreshInstallTicksZeroForAdultsAndFourForBabiesAndEmptyCountsAsMissing)
{
    UserDefaults::standard().setObject("", "weightingVoiceNormalTypeWeightDecrease");
    UserDefaults::standard().setObject("", "weightingVoiceBabyType");
    auto* normal = openFromVoicePage<ChooseNormalVoiceViewController>(false);
    ASSERT_NE(normal, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TestUi::text(normal->voiceNameLabel(i)), "百感交集");
    TestUi::tap(normal->settingRow(1));
    TestUi::settle();
    EXPECT_EQ(tickedRow(normal->tableView()), 0);
    TestUi::saveScreenshot(&window, "voice_normal_list_568");

    auto* baby = openFromVoicePage<ChooseBabyVoiceViewController>(true);
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(tickedRow(baby->tableView()), 4);
    baby->tableView()->scrollToRow({0, 0}, TableView::ScrollPosition::Top);
    TestUi::saveScreenshot(&window, "voice_baby_568");
}

TEST_F(VoicePagesTest, AChoicePlaysStoresAndRenamesAtOnce)
{
    auto* normal = openFromVoicePage<ChooseNormalVoiceViewController>(false);
    TestUi::tap(normal->settingRow(2));
    TestUi::settle();
    choose(normal->tableView(), 6);
    EXPECT_EQ(sounds.played, QStringList{":/sounds/weightingVoice_6.wav"});
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceNormalTypeWeightUnchange"), "weightingVoice_6");
    EXPECT_EQ(TestUi::text(normal->voiceNameLabel(2)), "兴高采烈") << "before the list closes";
    EXPECT_EQ(tickedRow(normal->tableView()), 6);
    EXPECT_EQ(normal->openRow(), 2) << "the list stays open";

    // Silence: stored as "none", nothing played.
    choose(normal->tableView(), MeasuringVoice::silenceRow);
    EXPECT_EQ(sounds.played.size(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceNormalTypeWeightUnchange"), "none");
    EXPECT_EQ(TestUi::text(normal->voiceNameLabel(2)), "无");
    // The ticked row again plays again.
    choose(normal->tableView(), MeasuringVoice::silenceRow);
    choose(normal->tableView(), 6);
    choose(normal->tableView(), 6);
    EXPECT_EQ(sounds.played.size(), 3);
}

TEST_F(VoicePagesTest, ListsOpenUnderTheirRowMoveAndClose)
{
    auto* normal = openFromVoicePage<ChooseNormalVoiceViewController>(false);
    TestUi::tap(normal->settingRow(2));
    TestUi::settle();
    EXPECT_EQ(normal->tableView()->geometry(), QRect(10, 178, 300, 326));
    const QImage up = ImageLibrary::imageNamed("chooseNormalVoice_up.png");
    const QImage down = ImageLibrary::imageNamed("chooseNormalVoice_down.png");
    EXPECT_EQ(normal->arrow(2)->image(), up);
    // A row above moves the list there.
    TestUi::tap(normal->settingRow(0));
    TestUi::settle();
    EXPECT_EQ(normal->openRow(), 0);
    EXPECT_EQ(normal->tableView()->geometry(), QRect(10, 58, 300, 396));
    EXPECT_EQ(normal->arrow(2)->image(), down);
    EXPECT_EQ(normal->arrow(0)->image(), up);
    // Its own row closes it.
    TestUi::tap(normal->settingRow(0));
    TestUi::settle();
    EXPECT_EQ(normal->openRow(), -1);
    EXPECT_EQ(normal->tableView(), nullptr);
    EXPECT_EQ(normal->arrow(0)->image(), down);
}

TEST_F(VoicePagesTest, ListHeightsFollowTheScreen)
{
    const int fourInch[] = {396, 386, 326};
    const int small[] = {356, 296, 236};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(ChooseNormalVoiceViewController::listHeight(row, true), fourInch[row]);
        EXPECT_EQ(ChooseNormalVoiceViewController::listHeight(row, false), small[row]);
    }
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    auto* normal = openFromVoicePage<ChooseNormalVoiceViewController>(false);
    TestUi::tap(normal->settingRow(2));
    TestUi::settle();
    EXPECT_EQ(normal->tableView()->height(), 236);
    TestUi::saveScreenshot(&window, "voice_normal_list_480");
    auto* baby = openFromVoicePage<ChooseBabyVoiceViewController>(true);
    EXPECT_EQ(baby->tableView()->height(), 416);
    TestUi::saveScreenshot(&window, "voice_baby_480");
}

TEST_F(VoicePagesTest, TheBabyPageStoresItsOwnKey)
{
    UserDefaults::standard().setObject("weightingVoice_99", "weightingVoiceBabyType");
    auto* baby = openFromVoicePage<ChooseBabyVoiceViewController>(true);
    EXPECT_EQ(tickedRow(baby->tableView()), 4) << "an unknown value reads as unset";
    choose(baby->tableView(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceBabyType"), "weightingVoice_1");
    EXPECT_EQ(sounds.played, QStringList{":/sounds/weightingVoice_1.wav"});
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceNormalTypeWeightIncrease"), "");
}

} // namespace
