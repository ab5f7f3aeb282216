// The manual-entry and visitor forms with their pickers, and the page on estimated values, as a
// finger uses them.
#include "MeasureFixture.h"

#include "api/ReplyEnvelope.h"
#include "measure/BabyModelManager.h"
#include "measure/DetectionViewController.h"
#include "measure/HealthyScalesIndexExplainViewController.h"
#include "measure/ManualEntryViewController.h"
#include "ui/ProfileValuePickers.h"
#include "measure/VisitorViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/PickerTurning.h"
#include "support/TestHttpServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QScroller>

namespace {

const QString kPending = QStringLiteral("ManualEntryMeasurement");
const QString kProfilePath = QStringLiteral("/api/v5/user_profiles/save.json");

using PickerTurning::turn;

QString alertMessage()
{
    AlertView* alert = AlertView::topAlert();
    return alert ? alert->message() : QString();
}

void dismissAlerts()
{
    while (AlertView* alert = AlertView::topAlert())
        alert->dismiss();
    TestUi::settle();
}

class ProfileFormsTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        MeasureFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
    }
    void TearDown() override
    {
        MeasureFixture::TearDown();
        Reachability::shared()->setForced(std::nullopt);
        ScreenProfile::setHeight(568);
        Application::setUrlOpener({});
        Clock::reset();
        server.reset();
    }

    // A plain screen at the root, the form pushed on it.
    template <typename Form>
    Form* push(Form* form)
    {
        root = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(root);
        window->setRootViewController(navigation);
        window->show();
        navigation->pushViewController(form, false);
        TestUi::settle();
        return form;
    }

    ManualEntryViewController* openManualEntry() { return push(new ManualEntryViewController); }

    QString label(QWidget* form, const char* name) { return TestUi::text(TestUi::find(form, name)); }

    void typeWeight(QWidget* form, const QString& weight)
    {
        auto* field = TestUi::find<QLineEdit>(form, "_weightTextField");
        field->clear();
        TestUi::type(field, weight);
        waitUntilStill(form);
    }

    // A finger waits for the form to stop scrolling before it taps again.
    static void waitUntilStill(QWidget* form)
    {
        auto* scroll = TestUi::find<ScrollView>(form, "_scrollView");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scroll->isDecelerating(); }, 20000));
    }

    void confirm(QWidget* form) { TestUi::tap(TestUi::find(form, "sureButton")); }

    bool isShown(QWidget* form) { return navigation->topViewController() == form; }

    std::unique_ptr<TestHttpServer> server;
    QPointer<QuenvarBaseViewController> root;
};

// ---- Estimated-index page ----

TEST_F(ProfileFormsTest, ExplainPageOpensEachShopAndStays)
{
    AppSettings::set("shop-jd", "https://jd.example/scale");
    AppSettings::set("shop-yhd", "https://yhd.example/shop");
    AppSettings::set("shop-taobao", "https://taobao.example/shop");
    QList<QUrl> opened;
    Application::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    showScreen();
    screen->pushToHealthyScaleExplain();
    TestUi::settle();
    auto* page = qobject_cast<HealthyScalesIndexExplainViewController*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QString());
    TestUi::saveScreenshot(window.get(), "estimated_index_explain");

    for (const char* button : {"jingDongButton", "yiHaoDianButton", "taoBaoButton"})
        TestUi::tap(TestUi::find(page, button));
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://jd.example/scale"), QUrl("https://yhd.example/shop"),
                                   QUrl("https://taobao.example/shop")}));
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(AlertView::topAlert(), nullptr);

    // Where nothing can open the shop, the user is told so instead of nothing happening.
    Application::setUrlOpener([](const QUrl&) { return false; });
    TestUi::tap(TestUi::find(page, "jingDongButton"));
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->title(), QStringLiteral("无法打开链接"));
    EXPECT_TRUE(AlertView::topAlert()->message().contains(QStringLiteral("https://jd.example/scale")));
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(ProfileFormsTest, ExplainPageShopRowDropsOnTallScreens)
{
    const struct
    {
        int height;
        int labelY;
        int buttonY;
    } screens[] = {{568, 370, 407}, {480, 330, 355}};
    for (const auto& s : screens) {
        ScreenProfile::setHeight(s.height);
        auto* page = push(new HealthyScalesIndexExplainViewController);
        EXPECT_EQ(TestUi::find(page, "buyLabel")->y(), s.labelY) << s.height;
        EXPECT_EQ(TestUi::find(page, "jingDongButton")->y(), s.buttonY) << s.height;
    }
}

// ---- Manual entry ----

TEST_F(ProfileFormsTest, ManualEntryLeavesTheEntryForTheMeasuringScreen)
{
    showScreen();
    screen->pushToManualEntry();
    TestUi::settle();
    auto* entry = qobject_cast<ManualEntryViewController*>(navigation->topViewController());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->title(), QStringLiteral("手动录入"));
    EXPECT_EQ(label(entry, "birthdayLabel"), "1990-05-01");
    EXPECT_EQ(label(entry, "heightLabel"), "175 cm");
    EXPECT_EQ(label(entry, "waistHipLabel"), "80cm / 95cm");
    EXPECT_TRUE(TestUi::find(entry, "maleLabel")->property("selected").toBool());
    TestUi::saveScreenshot(window.get(), "manual_entry");

    // Unticked: the profile stays as it was and nothing is sent.
    TestUi::tap(TestUi::find(entry, "approvalImageView"));
    EXPECT_FALSE(entry->isSyncTicked());
    typeWeight(entry, "72.4");
    confirm(entry);
    TestUi::settle();

    EXPECT_EQ(navigation->topViewController(), screen) << "went back";
    EXPECT_FALSE(UserDefaults::standard().contains(kPending)) << "the measuring screen took the entry";
    const QVariantMap saved = DBData().findTheLastData(owner.value("id").toString(), 1);
    EXPECT_EQ(saved.value("weight"), "72.4");
    EXPECT_EQ(saved.value("scale_type"), "-1");
    for (const RecordedRequest& request : server->requests())
        EXPECT_NE(request.path, kProfilePath);
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("height"), "175");
}

TEST_F(ProfileFormsTest, ManualEntryRefusalsStoreNothing)
{
    auto* entry = openManualEntry();
    const struct
    {
        const char* weight;
        const char* message;
    } cases[] = {{"", "输入的体重范围只能在1-150 千克之间！"},
                 {"0.9", "输入的体重范围只能在1-150 千克之间！"},
                 {"150.1", "输入的体重范围只能在1-150 千克之间！"}};
    for (const auto& c : cases) {
        typeWeight(entry, c.weight);
        confirm(entry);
        EXPECT_EQ(alertMessage(), QString::fromUtf8(c.message)) << c.weight;
        dismissAlerts();
    }
    EXPECT_FALSE(UserDefaults::standard().contains(kPending));
    EXPECT_TRUE(QuenvarUserDefault::GetManualEntryUserInfo().isEmpty());
    EXPECT_TRUE(isShown(entry));
}

TEST_F(ProfileFormsTest, ManualEntryWeightTakesWhatTheDecimalPadGives)
{
    auto* entry = openManualEntry();
    auto* field = TestUi::find<QLineEdit>(entry, "_weightTextField");
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"1e2", "12"}, {"7a0.5kg", "70.5"}, {"6.2.5", "6.25"}, {"-+ 64", "64"}};
    for (const auto& c : cases) {
        typeWeight(entry, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_FALSE(UserDefaults::standard().contains(kPending));
}

TEST_F(ProfileFormsTest, ManualEntryNeedsAWaistUnlessStored)
{
    makeCurrent(addMember({{"serverID", "3000"}, {"nick_name", "阿芳"}, {"birthday", "1985-02-02"}, {"height", "160"},
                           {"gender", "0"}, {"waistline", "0"}, {"hip", "0"}},
                          1));
    auto* entry = openManualEntry();
    EXPECT_EQ(label(entry, "waistHipLabel"), QStringLiteral("腰臀比(可选)"));
    EXPECT_TRUE(TestUi::find(entry, "femaleLabel")->property("selected").toBool());
    typeWeight(entry, "55");
    confirm(entry);
    EXPECT_EQ(alertMessage(), QStringLiteral("手动录入功能，腰臀比不能为空！"));
    dismissAlerts();

    TestUi::tap(TestUi::find(entry, "waistHipRow"));
    ASSERT_NE(entry->pickers()->waistHipSheet(), nullptr);
    TestUi::tap(TestUi::find(entry->pickers()->waistHipSheet(), "pickerConfirmButton"));
    EXPECT_EQ(label(entry, "waistHipLabel"), "80cm / 80cm");
    TestUi::tap(TestUi::find(entry, "approvalImageView"));
    confirm(entry);
    TestUi::settle();
    const QStringList pending = UserDefaults::standard().objectForKey(kPending).toStringList();
    ASSERT_EQ(pending.size(), 11);
    EXPECT_EQ(pending.mid(0, 3), QStringList({"-1", "-1", "55.0"}));
    EXPECT_EQ(QuenvarUserDefault::GetManualEntryUserInfo().value("waistline"), "80");
    EXPECT_EQ(QuenvarUserDefault::GetManualEntryUserInfo().value("gender"), "0");
}

TEST_F(ProfileFormsTest, BabyWeightIsNetOfSavedClothes)
{
    const QVariantMap baby = addMember({{"serverID", "4000"}, {"nick_name", "宝宝"}, {"birthday", "2025-03-01"},
                                        {"height", "70"}, {"gender", "1"}, {"usertype", "3"}},
                                       3);
    makeCurrent(baby);
    BabyModelManager().savedBabyClothesAndShoesWeightWithWeightDictionary(
        {{"babyClothesWeight", "0.2"}, {"babyTrousersWeight", "0.2"}, {"babyShoesWeight", "0.1"}}, "4000");
    auto* entry = openManualEntry();
    TestUi::saveScreenshot(window.get(), "manual_entry_baby");

    // No waist for a baby: the row does not respond.
    TestUi::tap(TestUi::find(entry, "waistHipLabel"));
    EXPECT_EQ(entry->pickers()->waistHipSheet(), nullptr);

    TestUi::tap(TestUi::find(entry, "approvalImageView"));  // no upload in this test
    typeWeight(entry, "2.3");
    confirm(entry);
    EXPECT_EQ(alertMessage(), QStringLiteral("您输入的体重减去衣物重量后，数值过小"));
    dismissAlerts();

    typeWeight(entry, "2.4");
    confirm(entry);
    EXPECT_EQ(AlertView::topAlert(), nullptr);
    EXPECT_EQ(UserDefaults::standard().objectForKey(kPending).toStringList(),
              QStringList({"-1", "-1", "1.9", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(QuenvarUserDefault::GetManualEntryUserInfo().value("waistline"), "0");
    EXPECT_TRUE(isShown(entry)) << "a baby's confirm stays on the form";
}

TEST_F(ProfileFormsTest, SyncedProfileReachesServerAndStore)
{
    server->on("POST", kProfilePath,
               ScriptedReply::envelope(20000, QVariantMap{{"user_profile", QVariantMap{{"weight_goal", "65.0"},
                                                                                       {"weight_goal_date", "2026-09-01"}}}}));
    auto* entry = openManualEntry();
    ASSERT_TRUE(entry->isSyncTicked());
    TestUi::tap(TestUi::find(entry, "femaleImageView"));
    typeWeight(entry, "70");
    confirm(entry);
    ASSERT_TRUE(waitFor([&] { return isShown(root); }));

    ASSERT_EQ(server->requests().size(), 1);
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    EXPECT_EQ(current.value("gender"), "0");
    EXPECT_EQ(current.value("weight_goal"), "65.0");
    EXPECT_EQ(current.value("weight_goal_date"), "2026-09-01");
    EXPECT_EQ(DBUser().findWithServerId("1024").value("gender"), "0");
    EXPECT_TRUE(UserDefaults::standard().contains(kPending));
}

// A birthday and a height chosen by turning the pickers' wheels are what the rows show and what
// the synced profile stores; a cancelled picker leaves the value the row had, and a tap on the
// overlay beside the picker cancels nothing.
TEST_F(ProfileFormsTest, SheetChoicesAreShownAndStoredAndCancelKeepsTheValue)
{
    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, QVariantMap{{"user_profile", QVariantMap{}}}));
    auto* entry = openManualEntry();
    ProfileValuePickers* pickers = entry->pickers();
    EXPECT_EQ(label(entry, "heightLabel"), "175 cm");

    for (const bool onCover : {false, true}) {
        SCOPED_TRACE(onCover ? "cover" : "button");
        TestUi::tap(TestUi::find(entry, "heightRow"));
        ASSERT_NE(pickers->heightSheet(), nullptr);
        turn(pickers->heightPicker(), -12);
        if (onCover) {
            QTest::mouseClick(pickers->heightSheet()->backdrop(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 30));
            TestUi::settle();
            ASSERT_NE(pickers->heightSheet(), nullptr) << "only the picker and its buttons answer";
        }
        TestUi::tap(pickers->heightSheet()->cancelButton());
        TestUi::settle();
        ASSERT_EQ(pickers->heightSheet(), nullptr);
        EXPECT_EQ(label(entry, "heightLabel"), "175 cm");
        EXPECT_EQ(pickers->_height, "175");
    }

    TestUi::tap(TestUi::find(entry, "heightRow"));
    PickerSheet* sheet = pickers->heightSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "身高");
    turn(pickers->heightPicker(), 3);
    TestUi::tap(sheet->doneButton());
    TestUi::settle();
    EXPECT_EQ(label(entry, "heightLabel"), "173 cm");

    TestUi::tap(TestUi::find(entry, "birthdayRow"));
    sheet = pickers->birthdaySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "生日");
    PickerView* wheels = pickers->datePicker()->pickerView();
    turn(wheels, 5, 0);  // 1990 to 1995
    turn(wheels, 2, 1);  // January to March
    turn(wheels, 7, 2);  // the 1st to the 8th
    TestUi::tap(sheet->doneButton());
    TestUi::settle();
    EXPECT_EQ(label(entry, "birthdayLabel"), "1995-03-08");

    typeWeight(entry, "70");
    confirm(entry);
    ASSERT_TRUE(waitFor([&] { return isShown(root); }));
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    EXPECT_EQ(current.value("birthday"), "1995-03-08");
    EXPECT_EQ(current.value("height"), "173");
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_TRUE(server->requests().at(0).body.contains("1995-03-08"));
}

// Each picker of the manual entry and the visitor forms covers the window, bars included, and
// shows its wheels and buttons where the form puts them, on both screens; the manual entry's
// birthday has titled buttons, every other one pictures.
TEST_F(ProfileFormsTest, ProfilePickersLieWhereTheFormPutsThem)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        const int buttonsY = int(0.7 * height);
        const QRect cancelFrame(40, buttonsY, 100, 43);
        const QRect sureFrame(180, buttonsY, 100, 43);
        const QRect ratioFrame(0, int(0.3 * height), 160, 50);
        const struct
        {
            bool visitor;
            const char* row;
            QRect pickerFrame;
            bool titled;
            const char* picture;
        } cases[] = {
            {false, "birthdayRow", QRect(0, 50, 320, 200), true, "manual_entry_birthday"},
            {false, "heightRow", QRect(0, 100, 320, 50), false, "manual_entry_height"},
            {false, "waistHipRow", ratioFrame, false, "manual_entry_waist_hip"},
            {true, "birthdayRow", QRect(0, 50, 320, 200), false, "visitor_birthday"},
            {true, "heightRow", QRect(0, 100, 320, 50), false, "visitor_height"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.picture);
            ViewController* form = c.visitor ? static_cast<ViewController*>(push(new VisitorViewController))
                                             : openManualEntry();
            ProfileValuePickers* pickers = c.visitor ? static_cast<VisitorViewController*>(form)->pickers()
                                                     : static_cast<ManualEntryViewController*>(form)->pickers();
            TestUi::tap(TestUi::find(form, c.row));
            PickerSheet* sheet = pickers->birthdaySheet() ? pickers->birthdaySheet()
                                 : pickers->heightSheet() ? pickers->heightSheet()
                                                          : pickers->waistHipSheet();
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(sheet->doneButton()); }, 20000));
            const auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
            EXPECT_EQ(sheet->backdrop()->geometry(), window->rect()) << "the overlay spans the bars too";
            EXPECT_EQ(sheet->backdrop()->dimColor(), QColor(250, 250, 250, 242));
            QWidget* wheel = sheet->datePicker() ? static_cast<QWidget*>(sheet->datePicker()) : sheet->wheelPicker(0);
            EXPECT_EQ(inWindow(wheel), c.pickerFrame);
            EXPECT_EQ(inWindow(sheet->cancelButton()), cancelFrame);
            EXPECT_EQ(inWindow(sheet->doneButton()), sureFrame);
            EXPECT_TRUE(TestUi::isTappable(sheet->cancelButton()));
            EXPECT_EQ(TestUi::text(sheet->doneButton()), c.titled ? "确定" : "");
            EXPECT_EQ(TestUi::text(sheet->cancelButton()), c.titled ? "取消" : "");
            EXPECT_EQ(sheet->doneButton()->backgroundImage().isNull(), c.titled);
            if (sheet == pickers->waistHipSheet()) {
                EXPECT_EQ(inWindow(pickers->ratioPicker2()), ratioFrame.translated(160, 0));
                EXPECT_EQ(inWindow(TestUi::find<QWidget>(sheet, "pickerSheetHeading0")), QRect(65, 100, 100, 34));
                EXPECT_EQ(TestUi::text(TestUi::find(sheet, "pickerSheetHeading1")), "臀围");
            }
            TestUi::saveScreenshot(window.get(), QStringLiteral("%1_overlay_%2").arg(c.picture).arg(height));
            TestUi::tap(sheet->cancelButton());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !pickers->birthdaySheet() && !pickers->heightSheet() && !pickers->waistHipSheet(); }, 20000));
        }
    }
}

// Left before the server answered, the form is gone, but the server has the profile: the phone
// takes it too, for the person it was sent for, whoever is current by then.
TEST_F(ProfileFormsTest, ProfileAnsweredAfterLeavingTheFormIsKeptForItsPerson)
{
    struct Case { const char* what; bool anotherMemberChosen; };
    for (const Case& c : {Case{"the same member", false}, Case{"another member chosen", true}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const QVariantMap mum = addMember({{"serverID", "3000"}, {"nick_name", "阿芳"}, {"birthday", "1985-02-02"},
                                           {"height", "160"}, {"gender", "0"}, {"waistline", "70"}, {"hip", "90"}},
                                          1);
        server->on("POST", kProfilePath,
                   ScriptedReply::envelope(20000, QVariantMap{{"user_profile", QVariantMap{{"weight_goal", "65.0"}}}})
                       .after(300));
        QPointer<ManualEntryViewController> entry = openManualEntry();
        TestUi::tap(TestUi::find(entry, "femaleImageView"));
        typeWeight(entry, "70");
        confirm(entry);
        ASSERT_TRUE(TestUi::tap(TestUi::find(navigation->navigationBar(), "navigationBar_leftItem")));
        ASSERT_TRUE(waitFor([&] { TestUi::settle(); return entry.isNull(); }));
        if (c.anotherMemberChosen)
            makeCurrent(mum);

        ASSERT_TRUE(waitFor([] { return DBUser().findWithServerId("1024").value("gender") == "0"; }, 5000));
        EXPECT_EQ(DBUser().findWithServerId("1024").value("weight_goal").toDouble(), 65.0);
        const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
        if (c.anotherMemberChosen) {
            EXPECT_EQ(current.value("serverID"), "3000");
            EXPECT_EQ(current.value("height"), "160") << "the member chosen keeps his own profile";
            EXPECT_NE(current.value("weight_goal"), "65.0");
        } else {
            EXPECT_EQ(current.value("gender"), "0");
            EXPECT_EQ(current.value("weight_goal"), "65.0");
        }
    }
}

TEST_F(ProfileFormsTest, FailedSyncsKeepTheEntryAndGoBack)
{
    const struct
    {
        bool online;
        const char* message;
    } cases[] = {{false, "网络不通，未同步用户资料!"}, {true, "网络繁忙，未同步用户资料!"}};
    server->on("POST", kProfilePath, ScriptedReply::envelope(50000, QVariant(), "server says no"));
    const QVariantMap before = QuenvarUserDefault::GetCurrentUser();
    for (const auto& c : cases) {
        UserDefaults::standard().removeObjectForKey(kPending);
        Reachability::shared()->setForced(c.online);
        auto* entry = openManualEntry();
        typeWeight(entry, "70");
        confirm(entry);
        ASSERT_TRUE(waitFor([&] { return isShown(root); })) << c.message;
        EXPECT_EQ(alertMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(UserDefaults::standard().contains(kPending));
        EXPECT_EQ(QuenvarUserDefault::GetCurrentUser(), before);
        dismissAlerts();
    }
}

// A second confirm while the profile is on its way sends nothing more.
TEST_F(ProfileFormsTest, OneProfileUploadAtATime)
{
    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, QVariantMap{{"user_profile", QVariantMap()}}).after(400));
    auto* entry = openManualEntry();
    typeWeight(entry, "70");
    confirm(entry);
    confirm(entry);
    ASSERT_TRUE(waitFor([&] { return isShown(root); }));
    TestUi::settle();
    EXPECT_EQ(server->requests().size(), 1);
}

TEST_F(ProfileFormsTest, SessionTakenOverSignsOut)
{
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
    server->on("POST", kProfilePath, ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage));
    auto* entry = openManualEntry();
    typeWeight(entry, "70");
    confirm(entry);
    ASSERT_TRUE(waitFor([&] {
        auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
        return stack && stack->topViewController()
               && stack->topViewController()->objectName() == QStringLiteral("ChoiceViewController");
    }));
    EXPECT_EQ(alertMessage(), SessionKickedMessage);
}

// Back from a page pushed over the form, the sex is the stored one again.
TEST_F(ProfileFormsTest, ReappearingResetsTheSex)
{
    auto* entry = openManualEntry();
    TestUi::tap(TestUi::find(entry, "femaleImageView"));
    EXPECT_EQ(entry->pickers()->sex, 0);
    navigation->pushViewController(new QuenvarBaseViewController, false);
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(entry->pickers()->sex, 1);
    EXPECT_TRUE(TestUi::find(entry, "maleLabel")->property("selected").toBool());
}

TEST_F(ProfileFormsTest, MemberWithOwnAccountNeverSyncs)
{
    makeCurrent(addMember({{"serverID", "5000"}, {"nick_name", "小李"}, {"birthday", "1992-01-01"}, {"height", "168"},
                           {"gender", "1"}, {"waistline", "78"}, {"hip", "92"}, {"usertype", "2"}},
                          2));
    auto* entry = openManualEntry();
    EXPECT_FALSE(entry->isSyncTicked());
    EXPECT_FALSE(TestUi::find(entry, "approvalImageView")->isEnabled());
    typeWeight(entry, "64");
    confirm(entry);
    TestUi::settle();
    EXPECT_TRUE(isShown(root));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(UserDefaults::standard().contains(kPending));
}

// ---- Pickers ----

TEST_F(ProfileFormsTest, RefusedWaistHipKeepsTheAcceptedPair)
{
    auto* entry = openManualEntry();
    ProfileValuePickers* pickers = entry->pickers();
    // 39 / 80 and 121 / 80 lie just outside half to one and a half.
    const struct
    {
        bool waist;
        int rows;
    } refused[] = {{true, -41}, {true, 41}};
    for (const auto& r : refused) {
        TestUi::tap(TestUi::find(entry, "waistHipRow"));
        QWidget* overlay = pickers->waistHipSheet();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(pickers->ratioPicker1()->titleForRow(pickers->ratioPicker1()->selectedRow(0), 0), "80");
        EXPECT_EQ(pickers->ratioPicker2()->titleForRow(pickers->ratioPicker2()->selectedRow(0), 0), "80");
        turn(r.waist ? pickers->ratioPicker1() : pickers->ratioPicker2(), r.rows);
        if (r.waist)
            TestUi::saveScreenshot(window.get(), "waist_hip_picker");
        TestUi::tap(TestUi::find(overlay, "pickerConfirmButton"));
        EXPECT_EQ(alertMessage(), QStringLiteral("您设置的腰臀围超出了范围，请重新设置。"));
        dismissAlerts();
        EXPECT_EQ(pickers->waistHipSheet(), overlay) << "stays open";
        TestUi::tap(TestUi::find(overlay, "pickerCancelButton"));
        TestUi::settle();
        EXPECT_EQ(pickers->waistHipSheet(), nullptr);
        EXPECT_FALSE(navigation->isNavigationBarHidden());
        EXPECT_EQ(label(entry, "waistHipLabel"), "80cm / 95cm");
        EXPECT_EQ(pickers->_waist, 80);
        EXPECT_EQ(pickers->_hip, 95);
    }

    // The edges themselves are kept: 40 / 80 and 120 / 80.
    for (int waistRows : {-40, 40}) {
        TestUi::tap(TestUi::find(entry, "waistHipRow"));
        turn(pickers->ratioPicker1(), waistRows);
        TestUi::tap(TestUi::find(pickers->waistHipSheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(AlertView::topAlert(), nullptr);
        EXPECT_EQ(pickers->_waist, 80 + waistRows);
        EXPECT_EQ(pickers->_hip, 80);
    }
    EXPECT_EQ(label(entry, "waistHipLabel"), "120cm / 80cm");
}

TEST_F(ProfileFormsTest, HeightPickerOpensOnItsDefaultEveryTime)
{
    const QVariantMap baby = addMember({{"serverID", "4000"}, {"nick_name", "宝宝"}, {"birthday", "2025-03-01"},
                                        {"height", "70"}, {"gender", "1"}, {"usertype", "3"}},
                                       3);
    const struct
    {
        std::function<ViewController*()> open;
        const char* first;
        const char* last;
        const char* shown;
    } forms[] = {
        {[] { return new ManualEntryViewController; }, "81", "220", "170"},
        {[] { return new VisitorViewController; }, "100", "220", "170"},
        {[&] {
             makeCurrent(baby);
             return new ManualEntryViewController;
         },
         "30", "120", "80"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.first);
        ViewController* form = push(f.open());
        auto* pickers = form->findChild<ProfileValuePickers*>();
        TestUi::tap(TestUi::find(form, "heightRow"));
        PickerView* picker = pickers->heightPicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->titleForRow(0, 0), f.first);
        EXPECT_EQ(picker->titleForRow(picker->numberOfRows(0) - 1, 0), f.last);
        EXPECT_EQ(picker->titleForRow(picker->selectedRow(0), 0), f.shown);
        EXPECT_EQ(picker->titleForRow(0, 1), "CM");
        turn(picker, 5);
        // The unit column chooses nothing.
        picker->column(1)->setFocus();
        TestUi::tap(TestUi::find(pickers->heightSheet(), "pickerConfirmButton"));
        TestUi::settle();
        const int chosen = QString::fromLatin1(f.shown).toInt() + 5;
        EXPECT_EQ(label(form, "heightLabel"), QStringLiteral("%1 cm").arg(chosen));

        TestUi::tap(TestUi::find(form, "heightRow"));
        picker = pickers->heightPicker();
        EXPECT_EQ(picker->titleForRow(picker->selectedRow(0), 0), f.shown) << "reopens on the default";
        if (QString::fromLatin1(f.first) == "100")
            TestUi::saveScreenshot(window.get(), "height_picker");
        TestUi::tap(TestUi::find(pickers->heightSheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(pickers->_height, QString::fromLatin1(f.shown));
    }
}

TEST_F(ProfileFormsTest, BirthdayPickerBoundsAndAgeNotices)
{
    auto* visitor = push(new VisitorViewController);
    ProfileValuePickers* pickers = visitor->pickers();
    TestUi::tap(TestUi::find(visitor, "birthdayRow"));
    DatePicker* picker = pickers->datePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->date(), QDate(1990, 1, 1));
    EXPECT_EQ(picker->minimumDate(), QDate(1946, 1, 1));
    EXPECT_EQ(picker->maximumDate(), QDate(2026, 6, 15));
    TestUi::saveScreenshot(window.get(), "birthday_picker_visitor");

    const struct
    {
        QDate date;
        const char* notice;
    } cases[] = {{QDate(2021, 12, 31), "年龄小于10岁的儿童无法测量体脂肪率等指标!"},
                 {QDate(2015, 1, 1), "年龄小于18岁无法测量肌肉量、骨量、体年龄、内脏脂肪指标!"},
                 {QDate(2008, 12, 31), nullptr}};
    for (const auto& c : cases) {
        if (!pickers->datePicker())
            TestUi::tap(TestUi::find(visitor, "birthdayRow"));
        pickers->datePicker()->setDate(c.date);
        TestUi::tap(TestUi::find(pickers->birthdaySheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(alertMessage(), c.notice ? QString::fromUtf8(c.notice) : QString()) << c.date.toString().toStdString();
        if (c.notice)
            EXPECT_EQ(AlertView::topAlert()->title(), QStringLiteral("温馨提示"));
        dismissAlerts();
        EXPECT_EQ(pickers->_birthday, c.date.toString("yyyy-MM-dd")) << "kept whatever the notice";
        EXPECT_EQ(label(visitor, "birthdayLabel"), c.date.toString("yyyy-MM-dd"));
    }
}

// ---- Visitor ----

TEST_F(ProfileFormsTest, VisitorChecksThenReplacesThePreviousVisitor)
{
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "访客"}, {"birthday", "1980-01-01"}});
    QuenvarUserDefault::SaveVistorData(QVariantMap{{"weight", "88.0"}});
    auto* visitor = push(new VisitorViewController);
    EXPECT_EQ(visitor->title(), QStringLiteral("访客"));
    EXPECT_FALSE(TestUi::find(visitor, "maleLabel")->property("selected").toBool());
    EXPECT_FALSE(TestUi::find(visitor, "femaleLabel")->property("selected").toBool());
    TestUi::saveScreenshot(window.get(), "visitor");

    confirm(visitor);
    EXPECT_EQ(alertMessage(), QStringLiteral("生日不能为空!"));
    dismissAlerts();

    TestUi::tap(TestUi::find(visitor, "birthdayRow"));
    visitor->pickers()->datePicker()->setDate(QDate(2021, 5, 6));  // five years old
    TestUi::tap(TestUi::find(visitor->pickers()->birthdaySheet(), "pickerConfirmButton"));
    dismissAlerts();
    confirm(visitor);
    EXPECT_EQ(alertMessage(), QStringLiteral("身高不能为空!"));
    dismissAlerts();

    TestUi::tap(TestUi::find(visitor, "heightRow"));
    TestUi::tap(TestUi::find(visitor->pickers()->heightSheet(), "pickerConfirmButton"));
    confirm(visitor);
    EXPECT_EQ(alertMessage(), QStringLiteral("性别不能为空!"));
    dismissAlerts();
    EXPECT_EQ(QuenvarUserDefault::GetVistorData().value("weight"), "88.0") << "nothing stored yet";

    TestUi::tap(TestUi::find(visitor, "femaleLabelButton"));
    EXPECT_TRUE(TestUi::find(visitor, "femaleLabel")->property("selected").toBool());
    confirm(visitor);
    TestUi::settle();
    EXPECT_TRUE(isShown(root));
    EXPECT_EQ(QuenvarUserDefault::GetVistorUser().value("birthday"), "2021-05-06");
    EXPECT_EQ(QuenvarUserDefault::GetVistorUser().value("height"), "170");
    EXPECT_EQ(QuenvarUserDefault::GetVistorUser().value("gender"), "0");
    EXPECT_EQ(QuenvarUserDefault::GetVistorUser().value("waistline"), "0");
    EXPECT_FALSE(QuenvarUserDefault::GetVistorUser().contains("serverID"));
    EXPECT_TRUE(QuenvarUserDefault::IsVistorInfo());
    EXPECT_TRUE(QuenvarUserDefault::GetVistorData().isEmpty()) << "the previous visitor's result is gone";
}

TEST_F(ProfileFormsTest, VisitorBackWithoutConfirmStoresNothing)
{
    auto* visitor = push(new VisitorViewController);
    TestUi::tap(TestUi::find(visitor, "maleImageView"));
    visitor->back();
    TestUi::settle();
    EXPECT_FALSE(QuenvarUserDefault::IsVistorInfo());
}

} // namespace
