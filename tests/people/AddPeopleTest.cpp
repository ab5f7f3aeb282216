#include "PeopleFixture.h"

#include "people/AddGoodFriendViewController.h"
#include "people/MyViewController.h"
#include "people/PurviewSwitchTable.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kRelationPath = QStringLiteral("/api/v5/healths/user_relation.json");
const QString kRequestPath = QStringLiteral("/api/v5/healths/user_relation_request.json");
const QString kOfferedPath = QStringLiteral("/api/v5/healths/purview_list.json");

QVariantMap entry(const char* flag, const char* name, const QVariant& value, const QVariant& selectFlag = 0)
{
    return {{"flag", flag}, {"name", QString::fromUtf8(name)}, {"value", value}, {"select_flag", selectFlag}};
}

const QVariantList kOffered{entry("my_info", "个人资料", 1, 1), entry("my_measuring", "测量数据", 1, 1),
                            entry("my_topic", "发表的话题", 0), entry("my_notice", "是否接受@我的信息", 0),
                            entry("my_attention", "我关注的圈子和健康专家", 0)};

QStringList flagsOf(const RecordedRequest& request)
{
    QStringList values;
    for (const char* flag : {"my_info", "my_measuring", "my_topic", "my_notice", "my_attention"})
        values << request.field(flag);
    return values;
}

class AddPeopleTest : public PeopleFixture
{
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        answer("GET", kRelationPath, relationReply({}, {}));
    }
    void openPanel(int kind)
    {
        page = new MyViewController;
        navigation = new QuenvarBaseUINavigationController(page);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        TestUi::tap(TestUi::find(window.get(), "addButton"));
        TestUi::tap(TestUi::find(page->addMenu(), QStringLiteral("addMenuItem%1").arg(kind)));
        TestUi::settle();
        ASSERT_NE(page->addPanel(), nullptr);
        QTest::qWait(BackdropView::liftDuration + 50);
    }
    QWidget* panelWidget(const char* name) const { return TestUi::find(page->addPanel(), name); }
    AddGoodFriendViewController* openAddPage(int kind, const QVariantList& offered = kOffered)
    {
        addPage = new AddGoodFriendViewController;
        addPage->setAddType(kind);
        addPage->setPurview(offered);
        push(addPage);
        return addPage;
    }
    TableViewCell* switchRow(int row) const { return addPage->tableView()->cellForRow({0, row}); }

    QPointer<MyViewController> page;
    QPointer<AddGoodFriendViewController> addPage;
};

TEST_F(AddPeopleTest, ThePanelAsksForAFriendWithEverythingOpenButTheMeasurements)
{
    answer("POST", kRequestPath, QVariantMap{{"id", 5}});
    openPanel(2);
    EXPECT_EQ(page->addType(), 2);
    EXPECT_EQ(TestUi::text(panelWidget("addTitleLabel")), "添加好友");
    TestUi::saveScreenshot(window.get(), "add_panel_friend_568");
    TestUi::tap(panelWidget("confirmAddButton"));
    EXPECT_EQ(alertMessage(), "请输入账号或用户名！");
    dismissAlerts();

    for (const char* own : {"owner_li", "13900001111"}) {
        TestUi::type(page->addTextField(), own);
        TestUi::tap(panelWidget("confirmAddButton"));
        EXPECT_EQ(alertMessage(), "不能添加本人！") << own;
        dismissAlerts();
        page->addTextField()->clear();
    }
    EXPECT_TRUE(requestsTo(kRequestPath).isEmpty());

    TestUi::type(page->addTextField(), "amy");
    TestUi::tap(panelWidget("confirmAddButton"));
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "您的申请已提交，请耐心等待！"; }));
    const RecordedRequest sent = requestsTo(kRequestPath).value(0);
    EXPECT_EQ(sent.field("request_account_name"), "amy");
    EXPECT_EQ(sent.field("group_flag"), "2");
    EXPECT_EQ(sent.field("role_type"), "0");
    EXPECT_EQ(sent.field("user_id"), kOwnerServerId);
    EXPECT_EQ(flagsOf(sent), QStringList({"1", "0", "1", "1", "1"}));
    EXPECT_TRUE(waitUntil([&] { return page->addPanel() == nullptr; })) << "a sent request closes the panel";
}

TEST_F(AddPeopleTest, AFailedPanelRequestKeepsThePanelAndItsText)
{
    refuse("POST", kRequestPath, "该账号不存在！", 40401);
    openPanel(1);
    EXPECT_EQ(TestUi::text(panelWidget("addTitleLabel")), "添加远程家人");
    TestUi::type(page->addTextField(), "nobody");
    TestUi::tap(panelWidget("confirmAddButton"));
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "该账号不存在！"; }));
    EXPECT_EQ(requestsTo(kRequestPath).value(0).field("group_flag"), "1");
    EXPECT_NE(page->addPanel(), nullptr);
    EXPECT_EQ(page->addTextField()->text(), "nobody");
    dismissAlerts();
    TestUi::saveScreenshot(window.get(), "add_panel_family_568");

    TestUi::tap(panelWidget("cancelAddButton"));
    TestUi::settle();
    EXPECT_EQ(page->addPanel(), nullptr);

    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    openPanel(1);
    TestUi::saveScreenshot(window.get(), "add_panel_family_480");
}

TEST_F(AddPeopleTest, ClosingThePanelWhileItsRequestIsOutLeavesThePageUsable)
{
    server->on("POST", kRequestPath, ScriptedReply::envelope(20000, QVariantMap{{"id", 5}}).after(300));
    answer("GET", kOfferedPath, QVariantMap{{"purview_list", kOffered}});
    openPanel(2);
    TestUi::type(page->addTextField(), "amy");
    TestUi::tap(panelWidget("confirmAddButton"));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kRequestPath).size() == 1; }));
    TestUi::tap(panelWidget("cancelAddButton"));
    ASSERT_TRUE(waitUntil([&] { return page->addPanel() == nullptr; }));

    // The same page, a new panel: once the closed panel's reply is in, its buttons work again.
    TestUi::tap(TestUi::find(window.get(), "addButton"));
    TestUi::tap(TestUi::find(page->addMenu(), QStringLiteral("addMenuItem1")));
    ASSERT_TRUE(waitUntil([&] { return page->addPanel() != nullptr; }));
    QTest::qWait(BackdropView::liftDuration + 50);
    TestUi::type(page->addTextField(), "dad_w");
    EXPECT_TRUE(waitUntil([&] {
        if (requestsTo(kOfferedPath).isEmpty() && page->addPanel())
            TestUi::tap(panelWidget("setPurviewButton"));
        return !requestsTo(kOfferedPath).isEmpty();
    }));
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<AddGoodFriendViewController*>(topScreen()) != nullptr; }));
    EXPECT_EQ(requestsTo(kOfferedPath).size(), 1);
}

TEST_F(AddPeopleTest, SetPurviewFetchesTheOfferedEntriesAndOpensAnEmptyAddPage)
{
    answer("GET", kOfferedPath, QVariantMap{{"purview_list", kOffered}});
    openPanel(1);
    TestUi::type(page->addTextField(), "dad_w");
    TestUi::tap(panelWidget("setPurviewButton"));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AddGoodFriendViewController*>(topScreen()) != nullptr; }));
    EXPECT_EQ(requestsTo(kOfferedPath).value(0).field("request_flag"), "0");
    addPage = qobject_cast<AddGoodFriendViewController*>(topScreen());
    EXPECT_EQ(addPage->addType(), 1);
    EXPECT_EQ(addPage->title(), "添加家人");
    EXPECT_TRUE(addPage->accountTextField()->text().isEmpty()) << "the panel's text is not carried over";
    EXPECT_TRUE(waitUntil([&] { return page->addPanel() == nullptr; }));
    TestUi::saveScreenshot(window.get(), "add_page_family_568");
}

TEST_F(AddPeopleTest, TheAddPageLocksRowsByKindAndSendsEachUnderItsFlag)
{
    answer("POST", kRequestPath, QVariantMap());
    showOpener();
    const struct {
        int kind;
        QStringList sent;
    } cases[] = {
        {1, {"1", "1", "0", "0", "0"}},  // family: the first two rows are locked
        {2, {"1", "0", "0", "0", "0"}},  // friend: the first row only; a mandatory row can be closed
    };
    for (const auto& c : cases) {
        openAddPage(c.kind);
        EXPECT_EQ(TestUi::text(TestUi::find(addPage, "headingLabel")),
                  c.kind == 1 ? "请设置对该家人开放的权限" : "请设置对该好友开放的权限");
        EXPECT_EQ(switchRow(0)->textLabel()->text(), "个人资料(必选)");
        for (int row = 2; row < 5; ++row)
            EXPECT_EQ(switchRow(row)->property("state"), "1") << "the last three rows start open";
        for (int row = 0; row < 5; ++row)
            TestUi::tap(switchRow(row));
        TestUi::type(addPage->accountTextField(), "amy");
        TestUi::tap(TestUi::find(addPage, "sureButton"));
        ASSERT_TRUE(waitUntil([&] { return alertMessage() == "您的申请已提交，请耐心等待！"; }));
        EXPECT_EQ(flagsOf(requestsTo(kRequestPath).last()), c.sent) << c.kind;
        EXPECT_EQ(requestsTo(kRequestPath).last().field("group_flag"), QString::number(c.kind));
        EXPECT_EQ(topScreen(), addPage.data()) << "the page stays to send another";
        dismissAlerts();
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(AddPeopleTest, AShortOfferedListReadsNoAbsentRowAndFillsMissingFlagsFromThePanel)
{
    answer("POST", kRequestPath, QVariantMap());
    showOpener();
    openAddPage(2, {entry("my_topic", "发表的话题", 0), entry("my_info", "个人资料", 1, 1)});
    EXPECT_EQ(addPage->tableView()->numberOfRows(0), 2);
    TestUi::tap(switchRow(1));
    TestUi::type(addPage->accountTextField(), "amy");
    TestUi::tap(TestUi::find(addPage, "sureButton"));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kRequestPath).isEmpty(); }));
    EXPECT_EQ(flagsOf(requestsTo(kRequestPath).first()), QStringList({"0", "0", "0", "1", "1"}))
        << "each row under its own flag, the rest with the panel's values";
}

TEST_F(AddPeopleTest, TheAddPageRefusesAnEmptyFieldAndTheOwnerHimself)
{
    showOpener();
    openAddPage(2);
    TestUi::saveScreenshot(window.get(), "add_page_friend_568");
    TestUi::tap(TestUi::find(addPage, "sureButton"));
    EXPECT_EQ(alertMessage(), "您输入的账号为空，请重新输入！");
    dismissAlerts();
    TestUi::type(addPage->accountTextField(), "owner_li");
    TestUi::tap(TestUi::find(addPage, "sureButton"));
    EXPECT_EQ(alertMessage(), "不能添加自己为好友！");
    dismissAlerts();
    addPage->accountTextField()->clear();
    TestUi::type(addPage->accountTextField(), "amy");
    setReachable(false);
    TestUi::tap(TestUi::find(addPage, "sureButton"));
    EXPECT_EQ(alertMessage(), "请保持网络畅通！");
    EXPECT_TRUE(requestsTo(kRequestPath).isEmpty());

    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    showOpener();
    openAddPage(1);
    TestUi::saveScreenshot(window.get(), "add_page_family_480");
}

} // namespace
