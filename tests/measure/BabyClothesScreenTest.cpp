// A baby on the measuring screen: the clothes, trousers and shoes buttons in place of the value
// views, their editor as the user types into it, the reference panel, and the first weighing.
#include "MeasureFixture.h"

#include "measure/BabyClothesEditorView.h"
#include "measure/BabyModelManager.h"
#include "measure/DetectionViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/Window.h"
#include "platform/kit/TextField.h"
#include "store/QuenvarUserDefault.h"
#include "body/BabyGrowthStandard.h"
#include "platform/foundation/Clock.h"
#include "store/DBData.h"
#include "measure/WeighingState.h"
#include "platform/foundation/Reachability.h"
#include "support/RecordingSoundPlayer.h"
#include "ui/Localizable.h"

#include <QLabel>

class BabyClothesScreenTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        MeasureFixture::SetUp();
        UserDefaults::standard().setBool(true, "isNotFirstIntoBabyModel");
        UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
        // Not on the server yet: the baby's weights go to its own local file.
        baby = addMember({{"serverID", "0"}, {"nick_name", "豆豆"}, {"usertype", "3"}, {"birthday", "2025-06-01"},
                          {"height", "70"}, {"gender", "1"}},
                         3);
        makeCurrent(baby);
        SoundPlayer::setShared(&player);
    }
    void TearDown() override
    {
        MeasureFixture::TearDown();
        SoundPlayer::setShared(nullptr);
        ScreenProfile::setHeight(568);
    }

    QStringList titles()
    {
        QStringList out;
        for (Button* b : screen->babyClothesButtons())
            out << (b->isVisible() ? TestUi::text(b->findChild<QLabel*>("title")) : QStringLiteral("hidden"));
        return out;
    }
    BabyClothesEditorView* openEditor(int button)
    {
        EXPECT_TRUE(TestUi::tap(screen->babyClothesButtons().value(button)));
        TestUi::settle();
        return window->findChild<BabyClothesEditorView*>();
    }
    void typeInto(TextField* field, const QString& text)
    {
        for (const QChar c : text)
            TestUi::type(field, QString(c));
    }
    QVariantMap stored()
    {
        return BabyModelManager().getBabyClothesAndShoesWeightWithCurrentBabyServerID(BabyModelManager::fileKeyForBaby(baby))
            .value_or(QVariantMap());
    }

    QVariantMap baby;
    RecordingSoundPlayer player;
};

TEST_F(BabyClothesScreenTest, TypedWeightsAreCheckedThenStoredForTheBaby)
{
    showScreen();
    EXPECT_EQ(titles(), (QStringList{"0.0kg", "0.0kg", "0.0kg"}));
    BabyClothesEditorView* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(editor->field(i)->text().isEmpty());

    struct Case { int field; const char* typed; const char* alert; const char* left; };
    const Case cases[] = {
        {0, "6", "输入重量值不能超过5kg！", ""},
        {0, "0.25", "只能输入一位小数！", "0.2"},
        {1, "5.5", "输入重量值不能超过5kg！", "5."},
        {2, ".55", nullptr, ".55"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TextField* field = editor->field(c.field);
        typeInto(field, QString::fromLatin1(c.typed));
        if (c.alert) {
            ASSERT_NE(TestUi::shownAlert(), nullptr);
            EXPECT_EQ(TestUi::shownAlert()->message(), QString::fromUtf8(c.alert));
            while (AlertView* alert = AlertView::topAlert())
                alert->dismiss();
        }
        EXPECT_EQ(field->text(), QString::fromLatin1(c.left));
    }
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_clothes_editor"));
    ASSERT_TRUE(TestUi::tap(TestUi::find(editor, "babyClothesConfirm")));
    TestUi::settle();
    EXPECT_EQ(window->findChild<BabyClothesEditorView*>(), nullptr);
    EXPECT_EQ(stored(), (QVariantMap{{"babyClothesWeight", "0.2"}, {"babyTrousersWeight", "5.0"}, {"babyShoesWeight", "0.6"}}));
    EXPECT_EQ(titles(), (QStringList{"0.2kg", "5.0kg", "0.6kg"}));

    // Reopened: the stored weights fill the fields; "取消" keeps them as they were.
    editor = openEditor(0);
    EXPECT_EQ(editor->field(0)->text(), QStringLiteral("0.2"));
    editor->field(0)->clear();
    ASSERT_TRUE(TestUi::tap(TestUi::find(editor, "babyClothesCancel")));
    TestUi::settle();
    EXPECT_EQ(stored().value("babyClothesWeight"), "0.2");
    EXPECT_EQ(titles(), (QStringList{"0.2kg", "5.0kg", "0.6kg"}));
}

// The editor rises above the decimal pad of whichever field is typed in: "取消" and "确定" stay in
// reach on both screens, and it comes down with the keys.
TEST_F(BabyClothesScreenTest, TheEditorsButtonsStayAboveTheKeysOfEachField)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();
        BabyClothesEditorView* editor = openEditor(0);
        ASSERT_NE(editor, nullptr);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(TestUi::tap(editor->field(i)));
            TestUi::settle();
            ASSERT_TRUE(SoftKeyboard::shared()->isShown());
            EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(editor), QStringList());
            EXPECT_GE(editor->panel()->y(), 0) << "its title in sight";
        }
        TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_clothes_editor_keys_%1").arg(height));
        ASSERT_TRUE(TestUi::tap(TestUi::find(editor, "babyClothesCancel")));
        TestUi::settle();
        EXPECT_FALSE(SoftKeyboard::shared()->isShown());
        EXPECT_EQ(window->findChild<BabyClothesEditorView*>(), nullptr);
    }
    ScreenProfile::setHeight(568);
}

TEST_F(BabyClothesScreenTest, AnAdultsDisplayHidesTheButtonsAndTheBabysBringsThemBack)
{
    showScreen();
    ASSERT_EQ(screen->babyClothesButtons().size(), 3);
    const QPoint first = screen->babyClothesButtons().first()->pos();
    makeCurrent(owner);
    screen->viewWillAppear(false);
    EXPECT_EQ(titles(), (QStringList{"hidden", "hidden", "hidden"}));
    EXPECT_TRUE(TestUi::find(screen, "weightDataLabel")->isVisible());
    makeCurrent(baby);
    screen->viewWillAppear(false);
    EXPECT_EQ(titles(), (QStringList{"0.0kg", "0.0kg", "0.0kg"}));
    EXPECT_EQ(screen->babyClothesButtons().first()->pos(), first);
    EXPECT_FALSE(TestUi::find(screen, "weightDataLabel")->isVisible());
}

TEST_F(BabyClothesScreenTest, ReferencePanelShowsThisAndTheNextStepOfTheTables)
{
    Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(9, 0)));  // 11 months old
    DBData().saveUserData({{"date", "2026-05-14 08:00:00"}, {"weight", "9.1"}, {"userid", baby.value("id")}},
                          baby.value("id").toString());
    showScreen();
    QWidget* panel = TestUi::find(screen, "babyStandardBackImageView");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const QString month = Localizable::text("ChartViewController_month");
    EXPECT_EQ(TestUi::text(TestUi::find(panel, "babyMonthUpper")), "11" + month);
    EXPECT_EQ(TestUi::text(TestUi::find(panel, "babyMonthLower")), "12" + month);
    EXPECT_EQ(TestUi::text(TestUi::find(panel, "babyRange00")), BabyGrowthStandard::getBabyWeightStandardWithMonthAge(11, 1));
    EXPECT_EQ(TestUi::text(TestUi::find(panel, "babyRange12")),
              BabyGrowthStandard::getBabyHeadCircumferenceStandardWithMonthAge(12, 1));
    EXPECT_EQ(panel->findChildren<QLabel*>().size(), 8);
    EXPECT_FALSE(TestUi::find(screen, "rankingLabelUp")->isVisible());  // no status text beside it
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_reference"));
}

// The panel stands in for the status lines only beside a stored measurement; the other baby
// cases say their sentence with the panel hidden.
TEST_F(BabyClothesScreenTest, StatusSentenceWithoutAStoredMeasurementHidesTheReferencePanel)
{
    Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(9, 0)));
    struct Case { const char* what; const char* birthday; bool reachable; const char* headline; const char* line1; };
    const Case cases[] = {
        {"three years old", "2023-01-01", true, "DetectionViewController_alertFromBao", "DetectionViewController_babyis3"},
        {"first weighing online", "2025-06-01", true, "DetectionViewController_baby", "DetectionViewController_babyComOn"},
        {"first weighing offline", "2025-06-01", false, "DetectionViewController_alertFromBao", "noNetWork"},
    };
    int serverId = 4100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantMap member = addMember({{"serverID", QString::number(++serverId)}, {"nick_name", "豆豆"},
                                              {"usertype", "3"}, {"birthday", c.birthday}, {"height", "70"},
                                              {"gender", "1"}},
                                             3);
        makeCurrent(member);
        WeighingState::lastFetchedServerID() = QString::number(serverId);
        UserDefaults::standard().setObject(QString::number(serverId), "HaveGetTheLastMeasurement");
        Reachability::shared()->setForced(c.reachable);
        if (screen)
            screen->viewWillAppear(false);
        else
            showScreen();
        TestUi::settle();
        QLabel* headline = TestUi::find<QLabel>(screen, "rankingLabelUp");
        ASSERT_NE(headline, nullptr);
        EXPECT_TRUE(headline->isVisible());
        EXPECT_EQ(headline->text(), Localizable::text(QString::fromLatin1(c.headline)));
        EXPECT_EQ(TestUi::text(TestUi::find(screen, "rankingLabelDown")), Localizable::text(QString::fromLatin1(c.line1)));
        EXPECT_FALSE(TestUi::find(screen, "babyStandardBackImageView")->isVisible());
        QWidget* header = TestUi::find(screen, "babyStandardHeader0");
        EXPECT_FALSE(header && header->isVisible());
        if (c.reachable && QLatin1String(c.birthday) == QLatin1String("2025-06-01")) {
            TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_first_weighing_568"));
            ScreenProfile::setHeight(480);
            window = std::make_unique<Window>();
            screen = nullptr;
            showScreen();
            EXPECT_FALSE(TestUi::find(screen, "babyStandardBackImageView")->isVisible());
            TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_baby_first_weighing_480"));
            ScreenProfile::setHeight(568);
            window = std::make_unique<Window>();
            screen = nullptr;
        }
    }
}

TEST_F(BabyClothesScreenTest, FirstWeighingPlaysItsSoundAndAsksToWeighAgainHoldingTheBaby)
{
    SimulatedScale* scale = addScale("KM86S");
    connectTo(scale);
    scale->setWeight(72.4f);
    scale->weigh();
    EXPECT_TRUE(waitFor([&] {
        return TestUi::text(TestUi::find(screen, "rankingLabelDown"))
               == Localizable::text("DetectionViewController_babyScaleAgain");
    }));
    EXPECT_EQ(player.played, QStringList{":/sounds/weightingVoice_1.wav"});
    EXPECT_TRUE(TestUi::find(screen, "rankingLabelUp")->isVisible());
    EXPECT_FALSE(TestUi::find(screen, "babyStandardBackImageView")->isVisible());
    EXPECT_TRUE(DBData().findTheLastData(baby.value("id").toString(), 1).isEmpty()) << "nothing saved at the first step";
}
