#include "DeviceScreenFixture.h"

#include "account/ChoiceViewController.h"
#include "api/ReplyEnvelope.h"
#include "app/MainViewController.h"
#include "app/NoticeListRequest.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/BindDeviceButton.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "scale/DeviceCell.h"
#include "scale/MyDeviceViewController.h"
#include "store/QuenvarUserDefault.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

const QString kA = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kB = QStringLiteral("0C:B2:B7:12:34:56");
const QString kC = QStringLiteral("11:22:33:44:55:66");

class MyDevicePageTest : public DeviceScreenFixture
{
protected:
    MyDeviceViewController* openPage()
    {
        showOpener();
        page = new MyDeviceViewController;
        navigation->pushViewController(page, false);
        TestUi::settle();
        return page;
    }
    DeviceCell* row(int index) const
    {
        return qobject_cast<DeviceCell*>(page->tableView()->cellForRow({0, index}));
    }
    int rows() const { return page->tableView()->numberOfRows(0); }
    QStringList names() const
    {
        QStringList shown;
        for (int i = 0; i < rows(); ++i)
            if (DeviceCell* cell = row(i))
                shown << cell->scaleNameLabel()->text();
        return shown;
    }
    bool busyIndicatorShown() const
    {
        QWidget* view = TestUi::find(page, "loadAnimationView");
        return view && view->isVisible();
    }
    // Taps the row's delete button and confirms (or cancels) the question.
    void deleteRow(int index, bool confirm = true)
    {
        TestUi::tap(TestUi::find(row(index), "deleteButton"));
        TestUi::settle();
        ASSERT_NE(AlertView::topAlert(), nullptr);
        TestUi::answerAlert(confirm ? 1 : 0);
        TestUi::settle();
    }
    // Taps the row's pen, types the name and confirms.
    void rename(int index, const QString& name)
    {
        TestUi::tap(row(index)->editSignImageView());
        TestUi::settle();
        AlertView* prompt = AlertView::topAlert();
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(prompt->textField(), nullptr);
        TestUi::type(prompt->textField(), name);
        TestUi::answerAlert(1);
        TestUi::settle();
    }
    static void storeList(const QVariantList& list) { QuenvarUserDefault::SaveMACAdress(list); }
    static QVariantMap entry(const QString& mac, const QString& scaleType, const QString& actualScaleType,
                             const QString& demo)
    {
        return {{"mac", mac},
                {"created_at", "2024-03-01 10:00:00"},
                {"scale_type", scaleType},
                {"actual_scale_type", actualScaleType},
                {"demo", demo}};
    }

    QPointer<MyDeviceViewController> page;
};

TEST_F(MyDevicePageTest, ListsTheBoundScalesInStoredOrderWithTheAddRowLast)
{
    bind(kA, "3", "客厅的秤", "2024-03-01 10:00:00");
    bind(kB, "10", "", "2024-04-02 11:00:00");
    bind(kC, "-2", "", "2024-05-03 12:00:00");
    choose(kB);
    openPage();

    EXPECT_EQ(page->title(), "我的设备");
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(names(), QStringList({"客厅的秤", "智能人体成分秤/KM86W", "智能人体成分秤/Quenvar"}));
    EXPECT_EQ(row(0)->bindingTimeLabel()->text(), "2024-03-01 10:00:00");
    EXPECT_EQ(row(2)->bindingTimeLabel()->text(), "2024-05-03 12:00:00");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i)->scaleSign()->property("chosen").toBool(), i == 1) << "only the chosen scale is marked: " << i;
        EXPECT_EQ(row(i)->height(), 85);
        QLabel* name = row(i)->scaleNameLabel();
        EXPECT_EQ(name->pos(), QPoint(90, 25));
        EXPECT_EQ(row(i)->editSignImageView()->x(), name->geometry().right() + 1 + 2) << "the pen follows the name";
    }
    EXPECT_NE(row(1)->scaleSign()->image(), row(0)->scaleSign()->image()) << "the chosen scale's icon is tinted";

    TableViewCell* addRow = page->tableView()->cellForRow({0, 3});
    ASSERT_NE(addRow, nullptr);
    EXPECT_EQ(qobject_cast<DeviceCell*>(addRow), nullptr);
    EXPECT_EQ(addRow->textLabel()->text(), "添加新设备");
    EXPECT_EQ(addRow->height(), 44);

    EXPECT_FALSE(page->noDeviceLabel()->isVisible());
    EXPECT_EQ(page->tableView()->geometry(), QRect(0, 28, 320, 454));
    TestUi::saveScreenshot(window.get(), "my_devices");
}

TEST_F(MyDevicePageTest, AnEmptyListShowsTheNoScaleLabelAndOnlyTheAddRow)
{
    for (const auto& [height, tableTop, tableHeight] : {std::tuple{568, 28 + 30, 454}, std::tuple{480, 24 + 30, 366}}) {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        openPage();

        EXPECT_TRUE(page->noDeviceLabel()->isVisible()) << height;
        EXPECT_EQ(page->noDeviceLabel()->text(), "您还没有添加设备");
        EXPECT_EQ(page->tableView()->geometry(), QRect(0, tableTop, 320, tableHeight)) << height;
        EXPECT_EQ(rows(), 1) << height;
    }
}

TEST_F(MyDevicePageTest, ItShowsWhatIsStoredEachTimeItAppears)
{
    openPage();
    ASSERT_EQ(rows(), 1);

    page->tableView()->selectRow({0, 0});
    TestUi::settle();
    auto* bindPage = qobject_cast<BindDeviceViewController*>(topScreen());
    ASSERT_NE(bindPage, nullptr) << "the add row opens the bind page";
    EXPECT_EQ(bindPage->fromControllerType(), 3);

    bind(kA, "10");
    navigation->popViewController(false);
    TestUi::settle();

    EXPECT_EQ(names(), QStringList({"智能人体成分秤/KM86W"}));
    EXPECT_FALSE(page->noDeviceLabel()->isVisible());
    EXPECT_EQ(page->tableView()->y(), 28);
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the bind page hid it";
}

TEST_F(MyDevicePageTest, UnbindingMovesTheChoiceOnlyWhenTheChosenScaleGoes)
{
    struct Case {
        QString chosenBefore;
        int deletedRow;
        QStringList left;
        std::optional<QString> chosenAfter;
        bool showCurrentDeviceAfter;
        const char* why;
    };
    const QList<Case> cases{
        {kB, 1, {kA, kC}, kC, false, "the chosen scale goes: the last one left is chosen"},
        {kA, 0, {kB, kC}, kC, false, "not the first or a neighbour: the last"},
        {kA, 1, {kA, kC}, kA, true, "another scale goes: nothing changes"},
    };
    server->on("PUT", kDeletePath, ScriptedReply::envelope(20000, QVariant()));
    for (const Case& c : cases) {
        QuenvarUserDefault::SaveMACAdress(std::nullopt);
        bind(kA, "3");
        bind(kB, "10");
        bind(kC, "2");
        choose(c.chosenBefore);
        UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
        const int sent = int(requestsTo(kDeletePath).size());
        openPage();

        deleteRow(c.deletedRow);
        ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 0; })) << c.why;

        ASSERT_EQ(requestsTo(kDeletePath).size(), sent + 1) << c.why;
        const RecordedRequest request = requestsTo(kDeletePath).last();
        EXPECT_EQ(request.verb, "PUT");
        EXPECT_EQ(request.field("mac"), QStringList({kA, kB, kC}).at(c.deletedRow)) << c.why;
        EXPECT_EQ(request.field("terminal_user_session_key"), kSession);
        EXPECT_EQ(boundAddresses(), c.left) << c.why;
        EXPECT_EQ(chosen(), *c.chosenAfter) << c.why;
        EXPECT_EQ(UserDefaults::standard().boolForKey("DoShowCurrentDevice"), c.showCurrentDeviceAfter) << c.why;
        EXPECT_EQ(rows(), 3) << "two scales and the add row: " << c.why;
        EXPECT_FALSE(page->indexPath().has_value()) << c.why;
        EXPECT_FALSE(busyIndicatorShown());
    }
}

TEST_F(MyDevicePageTest, UnbindingTheOnlyScaleLeavesNoChoice)
{
    server->on("PUT", kDeletePath, ScriptedReply::envelope(20000, QVariant()));
    bind(kA, "3");
    choose(kA);
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    openPage();

    deleteRow(0);
    ASSERT_TRUE(waitUntil([&] { return rows() == 1; }));

    EXPECT_EQ(requestsTo(kDeletePath).first().field("mac"), kA);
    EXPECT_TRUE(boundScales().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains("allowedDevice"));
    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoShowCurrentDevice"));
    EXPECT_TRUE(page->noDeviceLabel()->isVisible());
    EXPECT_EQ(page->tableView()->y(), 58);
}

TEST_F(MyDevicePageTest, AFailedUnbindingKeepsEverything)
{
    struct Case {
        ScriptedReply reply;
        QString alert;
    };
    const QList<Case> cases{
        {ScriptedReply::envelope(40005, QVariant(), "设备不存在"), "设备不存在"},
        {ScriptedReply::envelope(40005, QVariant(), "Record not found"), "亲，网络不给力哦！"},
        {ScriptedReply::envelope(40005, QVariant(), ""), "亲，网络不给力哦！"},
        {ScriptedReply::raw(502, "text/plain", "bad gateway"), "亲，网络不给力哦！"},
    };
    bind(kA, "3");
    bind(kB, "10");
    choose(kA);
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    const QVariantList before = boundScales();
    openPage();

    for (const Case& c : cases) {
        server->on("PUT", kDeletePath, c.reply);
        deleteRow(0);
        ASSERT_TRUE(waitUntil([&] { return !alertMessages().isEmpty(); })) << c.alert.toStdString();

        EXPECT_EQ(alertMessage(), c.alert);
        EXPECT_EQ(boundScales(), before);
        EXPECT_EQ(chosen(), kA);
        EXPECT_TRUE(UserDefaults::standard().boolForKey("DoShowCurrentDevice"));
        EXPECT_EQ(rows(), 3);
        EXPECT_EQ(page->requestFromServerCount(), 0);
        EXPECT_FALSE(busyIndicatorShown());
        dismissAlerts();
    }
}

TEST_F(MyDevicePageTest, ACancelledUnbindingSendsNothing)
{
    bind(kA, "3");
    openPage();

    deleteRow(0, false);

    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(boundAddresses(), QStringList({kA}));
    EXPECT_EQ(page->indexPath(), std::optional<IndexPath>(IndexPath{0, 0})) << "remembered until a delete succeeds";
}

TEST_F(MyDevicePageTest, RenamingRebuildsTheEntryFromTheServersRecord)
{
    storeList({entry(kA, "3", "3", "客厅的秤"), entry(kB, "10", "12", "")});
    choose(kB);
    server->on("POST", kSavePath, [](const RecordedRequest& request) {
        // The server keeps its own record: a lower-case address and the name as it saved it.
        return ScriptedReply::envelope(20000, QVariantMap{{"mac", request.field("mac").toLower()},
                                                          {"created_at", "2024-06-07 08:09:10"},
                                                          {"scale_type", "10"},
                                                          {"actual_scale_type", 12.0},
                                                          {"demo", request.field("demo") + "（已保存）"}});
    });
    openPage();

    rename(1, "卧室");
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 0 && rows() == 3; }));

    ASSERT_EQ(requestsTo(kSavePath).size(), 1);
    const RecordedRequest save = requestsTo(kSavePath).first();
    EXPECT_EQ(save.field("terminal_user_session_key"), kSession);
    EXPECT_EQ(save.field("user_id"), kOwnerServerId);
    EXPECT_EQ(save.field("mac"), kB);
    EXPECT_EQ(save.field("scale_type"), "10");
    EXPECT_EQ(save.field("actual_device_type"), "12") << "the stored actual type travels under this key";
    EXPECT_EQ(save.field("demo"), "卧室");

    EXPECT_EQ(boundScales().at(1).toMap(), QVariantMap({{"mac", kB},
                                                        {"created_at", "2024-06-07 08:09:10"},
                                                        {"scale_type", "10"},
                                                        {"actual_scale_type", "12"},
                                                        {"demo", "卧室（已保存）"}}));
    EXPECT_EQ(boundScales().at(0).toMap(), entry(kA, "3", "3", "客厅的秤")) << "the other entry is untouched";
    EXPECT_EQ(names(), QStringList({"客厅的秤", "卧室（已保存）"}));
    EXPECT_EQ(chosen(), kB);
    EXPECT_TRUE(row(1)->scaleSign()->property("chosen").toBool());
}

// A new name holds ten UTF-16 units however it is entered, and the server gets what the field
// shows; never half an emoji.
TEST_F(MyDevicePageTest, ANewNameKeepsToTenUnitsAsTheUserEntersIt)
{
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* what;
        std::function<void(TextField*)> enter;
        QString sent;
        const char* picture;
    };
    const Case cases[]{
        {"eleven keys", [](TextField* f) { TestUi::type(f, "abcdefghijk"); }, "abcdefghij", nullptr},
        {"a pasted twenty",
         [](TextField* f) {
             QApplication::clipboard()->setText(QStringLiteral("客厅里的那台体重秤是全家一起用的好东西"));
             QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
         },
         "客厅里的那台体重秤是", "my_devices_rename"},
        {"an emoji at the end", [&](TextField* f) { TestUi::type(f, "123456789" + grin); }, "123456789", nullptr},
    };
    for (int height : {568, 480}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ScreenProfile::setHeight(height);
            window = std::make_unique<Window>();
            storeList({entry(kA, "3", "3", "客厅的秤")});
            server->on("POST", kSavePath, [](const RecordedRequest& request) {
                return ScriptedReply::envelope(20000, QVariantMap{{"mac", request.field("mac")},
                                                                  {"created_at", "2024-06-07 08:09:10"},
                                                                  {"scale_type", "3"},
                                                                  {"actual_scale_type", 3.0},
                                                                  {"demo", request.field("demo")}});
            });
            const int sentBefore = int(requestsTo(kSavePath).size());
            openPage();
            TestUi::tap(row(0)->editSignImageView());
            TestUi::settle();
            AlertView* prompt = AlertView::topAlert();
            ASSERT_NE(prompt, nullptr);
            c.enter(prompt->textField());
            EXPECT_EQ(prompt->textField()->text(), c.sent);
            if (c.picture)
                TestUi::saveScreenshot(window.get(), QStringLiteral("%1_%2").arg(QLatin1String(c.picture)).arg(height));
            TestUi::answerAlert(1);
            ASSERT_TRUE(waitUntil([&] { return requestsTo(kSavePath).size() == sentBefore + 1; }));
            EXPECT_EQ(requestsTo(kSavePath).last().field("demo"), c.sent);
            ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 0; }));
        }
    }
    ScreenProfile::setHeight(568);
}

TEST_F(MyDevicePageTest, AnEmptyNameGivesTheDefaultNameBack)
{
    storeList({entry(kA, "3", "3", "客厅的秤")});
    server->on("POST", kSavePath, [](const RecordedRequest& request) {
        return ScriptedReply::envelope(20000, QVariantMap{{"mac", request.field("mac")},
                                                          {"created_at", "2024-03-01 10:00:00"},
                                                          {"scale_type", 3},
                                                          {"actual_scale_type", 3},
                                                          {"demo", QVariant()}});
    });
    openPage();

    rename(0, "");
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 0; }));

    EXPECT_EQ(requestsTo(kSavePath).first().field("demo"), "");
    EXPECT_EQ(boundScales().first().toMap().value("demo"), "") << "a null name is stored as an empty text";
    EXPECT_EQ(names(), QStringList({"智能人体成分秤/KM93R"}));
}

TEST_F(MyDevicePageTest, AFailedRenameKeepsTheOldName)
{
    storeList({entry(kA, "3", "3", "客厅的秤")});
    server->on("POST", kSavePath, ScriptedReply::envelope(40009, QVariant(), "名称含有敏感词"));
    openPage();

    rename(0, "卧室");
    ASSERT_TRUE(waitUntil([&] { return !alertMessages().isEmpty(); }));

    EXPECT_EQ(alertMessage(), "名称含有敏感词");
    EXPECT_EQ(boundScales(), QVariantList({entry(kA, "3", "3", "客厅的秤")}));
    EXPECT_EQ(names(), QStringList({"客厅的秤"}));
    EXPECT_EQ(page->requestFromServerCount(), 0);
}

TEST_F(MyDevicePageTest, NothingElseStartsWhileARequestIsOutstanding)
{
    storeList({entry(kA, "3", "3", "客厅的秤"), entry(kB, "10", "10", "")});
    server->on("POST", kSavePath, ScriptedReply::envelope(20000, savedDevice(kA, 3, "卧室")).after(400));
    server->on("PUT", kDeletePath, ScriptedReply::envelope(20000, QVariant()));
    openPage();

    rename(0, "卧室");
    ASSERT_EQ(page->requestFromServerCount(), 1);
    EXPECT_TRUE(busyIndicatorShown());

    TestUi::tap(TestUi::find(row(1), "deleteButton"));
    TestUi::settle();
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty()) << "the delete button does nothing meanwhile";
    rename(1, "阳台");  // the prompt opens, its confirmation is dropped

    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 0; }));
    EXPECT_EQ(requestsTo(kSavePath).size(), 1);
    EXPECT_TRUE(requestsTo(kDeletePath).isEmpty());
    EXPECT_EQ(names(), QStringList({"卧室", "智能人体成分秤/KM86W"}));
    EXPECT_FALSE(busyIndicatorShown());
}

TEST_F(MyDevicePageTest, OfflineRenameAndUnbindChangeNothing)
{
    bind(kA, "3", "客厅的秤");
    choose(kA);
    openPage();
    Reachability::shared()->setForced(false);

    rename(0, "卧室");
    EXPECT_EQ(alertMessages(), QStringList({"请保持网络畅通！"}));
    EXPECT_FALSE(busyIndicatorShown());
    dismissAlerts();

    deleteRow(0);
    EXPECT_EQ(alertMessages(), QStringList({"请保持网络畅通！"}));
    EXPECT_FALSE(busyIndicatorShown());
    EXPECT_EQ(page->requestFromServerCount(), 0);

    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(boundAddresses(), QStringList({kA}));
    EXPECT_EQ(chosen(), kA);
}

TEST_F(MyDevicePageTest, ALostSessionSignsOut)
{
    bind(kA, "3");
    server->on("PUT", kDeletePath, ScriptedReply::envelope(40002, QVariant(), SessionKickedMessage));
    UserDefaults::standard().setBool(true, "appLoadMore");
    openPage();

    deleteRow(0);
    ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); }));

    auto* signIn = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(signIn->rootViewController()), nullptr);
}

TEST_F(MyDevicePageTest, HelpAndBackButtons)
{
    bind(kA, "3");
    openPage();

    page->tableView()->selectRow({0, 0});
    TestUi::settle();
    EXPECT_EQ(topScreen(), page.data()) << "a scale row opens nothing";

    auto* help = qobject_cast<Button*>(page->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), "帮助");
    TestUi::tap(help);
    TestUi::settle();
    EXPECT_NE(qobject_cast<BindDeviceExplainViewController*>(topScreen()), nullptr);
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "shown again when the page appears";

    page->back();
    TestUi::settle();
    EXPECT_EQ(topScreen(), opener.data());
}

// The my-device page in the five-tab container, as the system page opens it.
class MyDevicePageInContainerTest : public MyDevicePageTest
{
protected:
    void SetUp() override
    {
        MyDevicePageTest::SetUp();
        NoticeListRequest::setSender([](const QVariantMap&, ClientCompletionBlock) {});
        UserDefaults::standard().setObject(QStringLiteral("3"), QStringLiteral("startViewControllerIndex"));
        container = new MainViewController;
        window->setRootViewController(container);
        window->show();
        TestUi::settle();
        ASSERT_EQ(container->currentViewIndex(), 3);
        systemStack = container->selectedViewController();
        page = new MyDeviceViewController;
        systemStack->pushViewController(page, false);
        TestUi::settle();
    }
    void TearDown() override
    {
        NoticeListRequest::setSender(nullptr);
        MyDevicePageTest::TearDown();
    }

    BindDeviceViewController* openBindPageFromTheAddRow()
    {
        page->tableView()->selectRow({0, rows() - 1});
        TestUi::settle();
        auto* bindPage = qobject_cast<BindDeviceViewController*>(systemStack->topViewController());
        EXPECT_TRUE(waitUntil([&] { return central->isScanning(); }));
        advertise();
        return bindPage;
    }

    QPointer<MainViewController> container;
    QPointer<NavigationController> systemStack;
};

TEST_F(MyDevicePageInContainerTest, ABoundScaleChosenThereSwitchesToTheMeasuringTab)
{
    bind(kA, "10");
    bind(kB, "3");
    choose(kA);
    addScale("KM93R", kB);
    BindDeviceViewController* bindPage = openBindPageFromTheAddRow();
    ASSERT_NE(bindPage, nullptr);

    TestUi::tap(bindPage->deviceButtonWithTag(70));
    TestUi::settle();

    EXPECT_EQ(chosen(), kB);
    EXPECT_EQ(container->currentViewIndex(), 0);
    EXPECT_EQ(systemStack->count(), 1) << "the system tab is back at its root";
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(MyDevicePageInContainerTest, ANewScaleBoundThereReturnsToTheList)
{
    server->on("GET", kTypePath, ScriptedReply::envelope(20000, QVariantMap{{"scale_type", 3}}));
    server->on("POST", kSavePath, ScriptedReply::envelope(20000, savedDevice(kB, 3)));
    bind(kA, "10");
    addScale("KM93R", kB);
    BindDeviceViewController* bindPage = openBindPageFromTheAddRow();
    ASSERT_NE(bindPage, nullptr);

    TestUi::tap(bindPage->deviceButtonWithTag(70));
    ASSERT_TRUE(waitUntil([&] { return systemStack->topViewController() == page.data(); }));
    TestUi::settle();

    EXPECT_EQ(container->currentViewIndex(), 3);
    EXPECT_EQ(names(), QStringList({"智能人体成分秤/KM93R", "智能人体成分秤/KM86W"}));
    EXPECT_TRUE(row(0)->scaleSign()->property("chosen").toBool());
}

} // namespace
