#include "PeopleFixture.h"

#include "account/ChoiceViewController.h"
#include "account/rules/ChatAccountCredentials.h"
#include "api/ReplyEnvelope.h"
#include "measure/VisitorViewController.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyListTableViewCell.h"
#include "people/MyViewController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BadgeView.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "scale/rules/BLEAPI.h"
#include "store/DBCircle.h"
#include "store/DBData.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "ui/MyViewControllerDelegate.h"
#include "ui/ThemeColor.h"

#include "support/Finger.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kMyRelationPath = QStringLiteral("/api/v5/healths/user_relation.json");
const QString kCancelPath = QStringLiteral("/api/v5/healths/user_relation_cancel.json");

class RecordingContainer : public MyViewControllerDelegate
{
public:
    void clickDockItemOne() override { ++taps; }
    int taps = 0;
};

// A chat service scripted answer by answer; a test queues the codes it answers with.
class ScriptedChatClient : public ChatClient
{
public:
    void asyncLoginWithUsername(const QString& name, const QString& password, LoginCompletion completion) override
    {
        logins << name + "/" + password;
        const int code = loginCodes.isEmpty() ? 0 : loginCodes.takeFirst();
        MainQueue::post([=] {
            if (code == 0)
                completion({{"username", name}}, std::nullopt);
            else
                completion({}, ChatError{code, "refused"});
        });
    }
    void asyncRegisterNewAccount(const QString& name, const QString& password, RegisterCompletion completion) override
    {
        registrations << name + "/" + password;
        const int code = registerCodes.isEmpty() ? 0 : registerCodes.takeFirst();
        MainQueue::post([=] {
            completion(name + "_registered", password + "_registered",
                       code == 0 ? std::nullopt : std::optional<ChatError>(ChatError{code, "refused"}));
        });
    }
    QList<int> loginCodes;
    QList<int> registerCodes;
    QStringList logins;
    QStringList registrations;
};

class MyPageTest : public PeopleFixture
{
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        answer("GET", kMyRelationPath, relationReply({}, {}));
    }
    MyViewController* openPage(ChatClient* chat = nullptr)
    {
        page = new MyViewController(nullptr, chat);
        page->setMyViewControllerDelegate(&container);
        navigation = new QuenvarBaseUINavigationController(page);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        return page;
    }
    // Comes back to the page from a pushed screen.
    void appearAgain()
    {
        auto* other = new QuenvarBaseViewController;
        navigation->pushViewController(other, false);
        TestUi::settle();
        navigation->popViewController(false);
        TestUi::settle();
    }
    MyListTableViewCell* row(int index) const
    {
        return qobject_cast<MyListTableViewCell*>(page->tableView()->cellForRow({0, index}));
    }
    int rows() const { return page->tableView()->numberOfRows(0); }
    QStringList names() const
    {
        QStringList shown;
        for (int i = 0; i < rows(); ++i)
            shown << (row(i) ? row(i)->userNameLabel()->text() : QStringLiteral("?"));
        return shown;
    }
    void tapTab(int position) { TestUi::tap(TestUi::find(page, QStringLiteral("tab%1").arg(position))); TestUi::settle(); }
    // A finger swipes the row to the left and taps the delete button it reveals.
    bool swipeToDelete(int index)
    {
        MyListTableViewCell* cell = row(index);
        if (!cell)
            return false;
        const QPoint from = cell->mapTo(page->tableView(), QPoint(280, 25));
        TestUi::drag(page->tableView(), from, from - QPoint(160, 0));
        TestUi::settle();
        QPushButton* button = page->tableView()->deleteConfirmationButton();
        if (!page->tableView()->swipedRow() || !button || !button->isVisible())
            return false;
        EXPECT_EQ(button->text(), "删除");
        TestUi::tap(button);
        TestUi::settle();
        return true;
    }
    static QVariantMap member(int id, const char* nick, const QVariantMap& more = {})
    {
        QVariantMap m{{"user_id", id}, {"nick_name", nick}, {"gender", 0}, {"remark", nick}};
        for (auto it = more.constBegin(); it != more.constEnd(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    RecordingContainer container;
    QPointer<MyViewController> page;
};

TEST_F(MyPageTest, TheOwnerAloneListsHimAndTheVisitorWithEmptyFriendAndCircleTabs)
{
    for (int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        openPage();
        EXPECT_EQ(page->title(), "我的");
        EXPECT_EQ(names(), QStringList({"owner_li", "访客"})) << height;
        EXPECT_EQ(page->famllyLabel()->text(), "家人(1)");
        EXPECT_EQ(page->friendLabel()->text(), "好友(0)");
        EXPECT_EQ(page->circleLabel()->text(), "圈子(0)");
        EXPECT_EQ(row(0)->signatureLabel()->text(), "赶紧介绍一下自己吧");
        EXPECT_TRUE(row(0)->justMeView()->isVisible()) << "the owner is measured";
        EXPECT_FALSE(row(1)->justMeView()->isVisible());
        EXPECT_EQ(page->tableView()->geometry(), QRect(0, 60, 320, height == 568 ? 388 : 300));
        TestUi::saveScreenshot(window.get(), QStringLiteral("my_page_family_%1").arg(height));
        tapTab(1);
        EXPECT_EQ(rows(), 0);
        tapTab(2);
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(page->theOptionValue(), 3);
    }
}

TEST_F(MyPageTest, EachAppearanceReleasesTheScaleLinkAndFetchesTheRelationList)
{
    BLEAPI::defaultBLEAPI()->setCurrentView(true);
    openPage();
    EXPECT_FALSE(BLEAPI::defaultBLEAPI()->ido()) << "no screen that connects is showing";
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(requestsTo(kMyRelationPath).value(0).field("user_id"), kOwnerServerId);
    appearAgain();
    EXPECT_TRUE(waitUntil([&] { return requestsTo(kMyRelationPath).size() == 2; }));
}

TEST_F(MyPageTest, TheFetchKeepsTheOwnerDropsRemovedMembersAndUpdatesFriendsInPlace)
{
    addMember("55", "妈妈", 1);
    addMember("66", "爸爸", 1);
    addFriend("3", "amy", {{"sign", "旧"}});
    addFriend("4", "bob");
    answer("GET", kMyRelationPath,
           relationReply({member(55, "妈妈"), member(77, "宝宝", {{"category_type", "1"}})},
                         {QVariantMap{{"user_id", 3}, {"account_name", "amy"}, {"sign", "新"}}},
                         {QVariantMap{{"club_id", 9}, {"club_name", "跑步圈"}, {"club_type", 1}}}));
    openPage();
    ASSERT_TRUE(waitUntil([&] { return !page->isDownloading() && rows() == 4; }));
    EXPECT_EQ(names(), QStringList({"owner_li", "妈妈", "宝宝", "访客"}));
    EXPECT_EQ(row(2)->typeMarkName(), "my_addUserTypeBaby");
    EXPECT_EQ(page->famllyLabel()->text(), "家人(3)");
    EXPECT_EQ(page->friendLabel()->text(), "好友(1)");
    EXPECT_EQ(page->circleLabel()->text(), "圈子(1)");
    tapTab(1);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0)->signatureLabel()->text(), "新");
    EXPECT_EQ(DBFriend().getAllFriends().size(), 1) << "updated, not doubled";
    TestUi::saveScreenshot(window.get(), "my_page_friends_568");
    tapTab(2);
    EXPECT_EQ(names(), QStringList({"跑步圈"}));
    TestUi::saveScreenshot(window.get(), "my_page_circles_568");

    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    openPage();
    tapTab(1);
    EXPECT_EQ(rows(), 1);
    TestUi::saveScreenshot(window.get(), "my_page_friends_480");
    tapTab(2);
    EXPECT_EQ(rows(), 1);
    TestUi::saveScreenshot(window.get(), "my_page_circles_480");
}

TEST_F(MyPageTest, AReplyWithoutItsGroupsChangesNoTable)
{
    addMember("55", "妈妈", 1);
    addFriend("3", "amy");
    QuenvarUserDefault::SaveBUser(QVariantList{QVariantMap{{"serverID", "55"}}});
    answer("GET", kMyRelationPath, QVariantMap{{"group_names", QVariantList{QVariant(QVariantList())}}});
    openPage();
    ASSERT_TRUE(server->waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return !page->isDownloading(); }));
    EXPECT_EQ(names(), QStringList({"owner_li", "妈妈", "访客"}));
    EXPECT_EQ(DBFriend().getAllFriends().size(), 1);
    EXPECT_TRUE(alertMessages().isEmpty()) << "a family list is stored: no alert";
}

TEST_F(MyPageTest, AReplyArrivingAfterThePageIsGoneChangesNothing)
{
    addFriend("3", "amy");
    server->on("GET", kMyRelationPath, ScriptedReply::envelope(20000, relationReply({}, {})).after(300));
    openPage();
    ASSERT_TRUE(server->waitForRequests(1));
    window->setRootViewController(new QuenvarBaseViewController);
    TestUi::settle();
    ASSERT_TRUE(page.isNull());
    QTest::qWait(500);
    TestUi::settle();
    EXPECT_EQ(DBFriend().getAllFriends().size(), 1);
}

TEST_F(MyPageTest, AFailedFirstFetchAlertsOnceAndAnOfflinePageSendsNothing)
{
    refuse("GET", kMyRelationPath, "服务器出错了");
    openPage();
    ASSERT_TRUE(waitUntil([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList({"网络不给力，家人和好友列表获取失败！"}));
    dismissAlerts();
    appearAgain();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kMyRelationPath).size() == 2 && !page->isDownloading(); }));
    TestUi::settle();
    EXPECT_TRUE(alertMessages().isEmpty()) << "once per page";

    setReachable(false);
    appearAgain();
    TestUi::settle();
    EXPECT_EQ(requestsTo(kMyRelationPath).size(), 2);
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(names(), QStringList({"owner_li", "访客"}));
}

TEST_F(MyPageTest, DeletingAMemberCountsDownAndMakesTheOwnerCurrent)
{
    addMember("55", "妈妈", 1);
    const QString dad = addMember("66", "爸爸", 1);
    addMember("77", "宝宝", 3);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(dad));
    answer("POST", kCancelPath, QVariantMap{{"cancel_flag", 1}});
    setReachable(false);  // the list stays as stored
    openPage();
    setReachable(true);
    EXPECT_EQ(page->famllyLabel()->text(), "家人(4)");
    EXPECT_TRUE(row(2)->justMeView()->isVisible());

    ASSERT_TRUE(swipeToDelete(2));
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->title(), "警告");
    TestUi::answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return rows() == 4; }));
    EXPECT_EQ(requestsTo(kCancelPath).value(0).field("follow_user_id"), "66");
    EXPECT_EQ(requestsTo(kCancelPath).value(0).field("user_id"), kOwnerServerId);
    EXPECT_EQ(names(), QStringList({"owner_li", "妈妈", "宝宝", "访客"}));
    EXPECT_EQ(page->famllyLabel()->text(), "家人(3)");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), kOwnerServerId);
    EXPECT_EQ(page->deleteIndex(), -1);
}

// His measurements never uploaded leave with him: the server would refuse them for good. What
// was uploaded stays, and so does everyone else's.
TEST_F(MyPageTest, DeletingAMemberTakesHisUnsentMeasurementsAlong)
{
    const QString dad = addMember("66", "爸爸", 1);
    answer("POST", kCancelPath, QVariantMap{{"cancel_flag", 1}});
    DBData data;
    data.saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", "80.0"}, {"serverID", "0"}, {"userid", dad}}, dad);
    data.saveUserData({{"date", "2024-01-02 08:00:00"}, {"weight", "80.5"}, {"serverID", "900"}, {"userid", dad}}, dad);
    data.saveUserData({{"date", "2024-01-03 08:00:00"}, {"weight", "60.0"}, {"serverID", "0"}, {"userid", "1"}}, "1");
    setReachable(false);
    openPage();
    setReachable(true);

    ASSERT_TRUE(swipeToDelete(1));
    TestUi::answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return !names().contains("爸爸"); }));
    const MeasurementRows unsent = DBData().WantToUpdateData();
    ASSERT_EQ(unsent.size(), 1u);
    EXPECT_EQ(unsent.front().userid, "1");
    EXPECT_EQ(DBData().findTheLastData(dad, 1).value("serverID"), "900");
}

TEST_F(MyPageTest, DeleteIsOfferedOnMembersAndFriendsOnly)
{
    addMember("55", "妈妈", 1);
    addFriend("3", "amy");
    addCircle("9", "跑步圈", 0);
    setReachable(false);
    openPage();
    TableView* table = page->tableView();
    EXPECT_FALSE(table->dataSource()->canEditRow(table, {0, 0})) << "the owner";
    EXPECT_TRUE(table->dataSource()->canEditRow(table, {0, 1}));
    EXPECT_FALSE(table->dataSource()->canEditRow(table, {0, 2})) << "the visitor";
    EXPECT_FALSE(swipeToDelete(0));
    tapTab(1);
    EXPECT_TRUE(table->dataSource()->canEditRow(table, {0, 0}));
    tapTab(2);
    EXPECT_FALSE(table->dataSource()->canEditRow(table, {0, 0}));
    EXPECT_FALSE(swipeToDelete(0));
}

TEST_F(MyPageTest, ADeletionActsOnThePersonChosenWhenTheListHasMovedOnSince)
{
    addMember("55", "妈妈", 1);
    addFriend("3", "amy");
    addFriend("4", "bob");
    server->on("POST", kCancelPath, ScriptedReply::envelope(20000, QVariantMap{{"cancel_flag", 1}}).after(1500));
    setReachable(false);
    openPage();
    setReachable(true);
    ASSERT_TRUE(swipeToDelete(1));
    TestUi::answerAlert(1);
    ASSERT_TRUE(server->waitForRequests(1));
    tapTab(1);  // the friends now show while the answer is on its way
    // A second deletion confirmed while the first is out sends nothing.
    ASSERT_TRUE(swipeToDelete(0));
    TestUi::answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return !DBUser().checkRepeatabilityForServerid("55"); }));
    TestUi::settle();
    EXPECT_EQ(requestsTo(kCancelPath).size(), 1);
    EXPECT_EQ(DBFriend().getAllFriends().size(), 2) << "the friend in the same row stays";
    EXPECT_EQ(names(), QStringList({"amy", "bob"}));
    EXPECT_EQ(page->famllyLabel()->text(), "家人(1)");

    // Confirming again while nothing waits, and a failed deletion, keep the row.
    refuse("POST", kCancelPath, "删除失败");
    ASSERT_TRUE(swipeToDelete(0));
    TestUi::answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "删除失败，请稍后再试！"; }));
    EXPECT_EQ(AlertView::topAlert()->title(), "抱歉");
    EXPECT_EQ(rows(), 2);
}

TEST_F(MyPageTest, RowTapsSwitchThePersonOpenTheVisitorPeopleAndCircles)
{
    addMember("55", "妈妈", 1);
    addFriend("3", "amy");
    addCircle("9", "机构圈", 1);
    addCircle("10", "跑步圈", 0);
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"height", "170"}});
    setReachable(false);
    openPage();
    EXPECT_TRUE(row(2)->justMeView()->isVisible()) << "visitor mode marks the visitor alone";
    EXPECT_FALSE(row(0)->justMeView()->isVisible());

    TestUi::tap(row(1));
    TestUi::settle();
    EXPECT_EQ(container.taps, 1);
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), "55");
    EXPECT_FALSE(QuenvarUserDefault::IsVistorInfo());

    TestUi::tap(row(2));
    TestUi::settle();
    EXPECT_NE(qobject_cast<VisitorViewController*>(topScreen()), nullptr);
    navigation->popViewController(false);
    TestUi::settle();

    tapTab(2);
    TestUi::tap(row(0));
    TestUi::settle();
    EXPECT_EQ(topScreen()->objectName(), "ClubEssenceAndServeViewController");
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_id"), "9");
    // Offline, the circle's feed says so.
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    TestUi::dismissAlerts();
    navigation->popViewController(false);
    TestUi::settle();
    TestUi::tap(row(1));
    TestUi::settle();
    EXPECT_EQ(topScreen()->objectName(), "CreatedCircleHomeViewController");
    TestUi::dismissAlerts();
    navigation->popViewController(false);
    TestUi::settle();

    setReachable(true);
    answer("GET", "/api/v5/healths/user_detail.json",
           QVariantMap{{"user_id", 3}, {"account_name", "amy"}, {"relation_flag", 1}, {"group_flag", 2},
                       {"purview", QVariantList{QVariantMap{{"flag", "my_topic"}, {"name", "发表的话题"}, {"value", 1}}}}});
    tapTab(1);
    TestUi::tap(row(0));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<FamilyAndFriendInfoViewController*>(topScreen()) != nullptr; }));
    auto* profile = qobject_cast<FamilyAndFriendInfoViewController*>(topScreen());
    EXPECT_EQ(profile->type(), "2");
    EXPECT_EQ(requestsTo("/api/v5/healths/user_detail.json").value(0).field("view_id"), "3");
}

// The chosen tab shows its title and picture in the theme's colour, the others in black, after
// every tap and after the theme changed while the page was away.
TEST_F(MyPageTest, TheChosenTabIsMarkedInTheThemesColour)
{
    setReachable(false);
    openPage();
    auto marked = [&](int chosen, const QColor& colour) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            auto* label = qobject_cast<QLabel*>(TestUi::find(page, QStringList{"famllyLabel", "friendLabel", "circleLabel"}[k]));
            EXPECT_EQ(label->palette().color(QPalette::WindowText), k == chosen ? colour : QColor(Qt::black));
        }
    };
    const QColor first = ThemeColor::gloablTextColor();
    marked(0, first);
    for (const int tab : {1, 1, 2, 0}) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        marked(tab, first);
    }
    tapTab(2);
    const QColor other = first == QColor(Qt::darkGreen) ? QColor(Qt::darkBlue) : QColor(Qt::darkGreen);
    ThemeColor::setGloablTextColor(other);
    appearAgain();
    marked(2, other);
    ThemeColor::setGloablTextColor(first);
}

// The "添加" menu drops from its bar button, pointing up at it, on both screens; a second tap where
// the button lies, or a tap on a tab, only closes it.
TEST_F(MyPageTest, TheAddMenuPointsAtItsButtonAndASecondTapClosesIt)
{
    setReachable(false);
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        openPage();
        QWidget* add = TestUi::find(window.get(), "addButton");
        const QRect button(add->mapTo(window.get(), QPoint(0, 0)), add->size());
        TestUi::tap(add);
        PopupMenu* menu = page->addPopupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(page->addMenu()->isVisible());
        EXPECT_EQ(menu->titles(), QStringList({"本机用户", "远程家人", "好友"}));
        EXPECT_EQ(menu->style(), PopupMenu::Style::Dark);
        const QPoint tip = menu->pointerTip();
        EXPECT_GE(tip.x(), button.left());
        EXPECT_LE(tip.x(), button.right());
        EXPECT_GT(tip.y(), button.bottom()) << "the pointer sits under the button";
        EXPECT_LE(tip.y(), button.bottom() + 4) << "and reaches up to it";
        EXPECT_TRUE(window->rect().contains(page->addMenu()->geometry()));
        TestUi::saveScreenshot(window.get(), QStringLiteral("my_page_add_menu_%1").arg(height));

        for (const char* where : {"button", "tab"}) {
            SCOPED_TRACE(where);
            QWidget* target = QLatin1String(where) == QLatin1String("button") ? add : TestUi::find(page, "tab1");
            if (!page->addPopupMenu())
                TestUi::tap(add);
            ASSERT_NE(page->addPopupMenu(), nullptr);
            Finger::tapAt(window.get(), target->mapTo(window.get(), target->rect().center()));
            ASSERT_TRUE(waitUntil([&] { return !page->addPopupMenu(); }));
            EXPECT_EQ(topScreen(), page) << "the closing tap opens nothing";
            EXPECT_EQ(page->theOptionValue(), 0) << "nor switches the tab";
        }
    }
}

// Each item does what it did: the first opens the new local member's form, the others the panel
// that adds a remote family member or a friend.
TEST_F(MyPageTest, EachAddMenuItemOpensItsForm)
{
    setReachable(false);
    openPage();
    const struct
    {
        int item;
        int addType;
    } panels[] = {{1, 1}, {2, 2}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.item);
        TestUi::tap(TestUi::find(window.get(), "addButton"));
        TestUi::tap(TestUi::find(page->addMenu(), QStringLiteral("addMenuItem%1").arg(p.item)));
        ASSERT_TRUE(waitUntil([&] { return page->addPanel() != nullptr; }));
        EXPECT_EQ(page->addType(), p.addType);
        EXPECT_EQ(page->addPopupMenu(), nullptr) << "the menu closed";
        TestUi::tap(TestUi::find(page->addPanel(), "cancelAddButton"));
        ASSERT_TRUE(waitUntil([&] { return page->addPanel() == nullptr; }));
    }

    TestUi::tap(TestUi::find(window.get(), "addButton"));
    TestUi::tap(TestUi::find(page->addMenu(), "addMenuItem0"));
    TestUi::settle();
    EXPECT_EQ(topScreen()->objectName(), "UserInfoViewController");
    EXPECT_EQ(topScreen()->property("name"), "添加本地家人");
    EXPECT_EQ(topScreen()->property("isAddUser"), true);
}

// A page that goes while its menu is open takes the menu with it.
TEST_F(MyPageTest, TheAddMenuGoesWithItsPage)
{
    setReachable(false);
    openPage();
    TestUi::tap(TestUi::find(window.get(), "addButton"));
    QPointer<PopupMenu> menu = page->addPopupMenu();
    ASSERT_TRUE(menu);
    window->setRootViewController(new QuenvarBaseViewController);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return !menu; }));
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

TEST_F(MyPageTest, UnreadChatMessagesShowAsTheRowsBadge)
{
    ChatClient* chat = ChatClient::sharedClient();
    ASSERT_FALSE(chat->service().registerAccount("owner_im", "im-pass"));
    ASSERT_FALSE(chat->service().registerAccount("amy_im", "x"));
    ChatAccountCredentials::save("owner_im", "im-pass");
    addFriend("3", "amy", {{"username_im", "amy_im"}});
    addFriend("4", "bob", {{"username_im", "bob_im"}});
    answer("GET", kMyRelationPath, relationReply({}, {QVariantMap{{"user_id", 3}, {"account_name", "amy"}, {"username_im", "amy_im"}},
                                                    QVariantMap{{"user_id", 4}, {"account_name", "bob"}, {"username_im", "bob_im"}}}));
    openPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); }));
    EXPECT_EQ(chat->apnsNickname(), "owner_li");
    const auto amySends = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ChatMessage message;
            message.from = "amy_im";
            message.to = "owner_im";
            message.messageBodies << ChatMessageBody::textBody("在吗");
            chat->receiveMessage(message);
        }
    };
    amySends(3);
    ASSERT_TRUE(waitUntil([&] { return page->unreadMessages().countFor("amy_im") == "3"; }));
    tapTab(1);
    EXPECT_TRUE(row(0)->messageView()->isVisible());
    EXPECT_EQ(row(0)->messageLabel()->text(), "3");
    EXPECT_FALSE(row(1)->messageView()->isVisible());

    // A hundred unread: the shown row follows at once; the badge widens to show the count whole,
    // still inside the row.
    amySends(97);
    ASSERT_TRUE(waitUntil([&] { return row(0)->messageLabel()->text() == "100"; })) << "without leaving the page";
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        if (height == 480) {
            ScreenProfile::setHeight(480);
            window = std::make_unique<Window>();
            openPage();
            ASSERT_TRUE(waitUntil([&] { return page->unreadMessages().countFor("amy_im") == "100"; }));
        }
        tapTab(1);
        ASSERT_TRUE(waitUntil([&] { return row(0) && row(0)->messageLabel()->text() == "100"; }));
        QLabel* count = row(0)->messageLabel();
        EXPECT_TRUE(count->isVisible());
        EXPECT_GE(count->width(), count->fontMetrics().horizontalAdvance("100")) << "no digit is cut";
        const QRect badge = row(0)->messageView()->geometry();
        EXPECT_EQ(badge.right(), 299) << "it widens to the left, its right edge where the circle's was";
        EXPECT_EQ(badge.height(), 20);
        TestUi::saveScreenshot(window.get(), QStringLiteral("my_page_friend_badge_100_%1").arg(height));
    }

    // The conversation read (the chat screen marks it when it closes): the badge goes.
    chat->markAllMessagesAsRead("amy_im", false);
    ASSERT_TRUE(waitUntil([&] { return !row(0)->messageView()->isVisible(); }));
}

TEST_F(MyPageTest, ChatSignInRegistersAnUnknownNameAndSignsInWithWhatTheRegistrationReturns)
{
    ChatAccountCredentials::save("owner_im", "im-pass");
    const struct {
        QList<int> loginCodes;
        QList<int> registerCodes;
        QStringList logins;
        QStringList registrations;
    } cases[] = {
        {{1005, 0}, {0}, {"owner_im/im-pass", "owner_im_registered/im-pass_registered"}, {"owner_im/im-pass"}},
        {{1005, 0}, {1007}, {"owner_im/im-pass", "owner_im_registered/im-pass_registered"}, {"owner_im/im-pass"}},
        {{1005}, {1004}, {"owner_im/im-pass"}, {"owner_im/im-pass"}},
        {{1003}, {}, {"owner_im/im-pass"}, {}},
        {{1005, 1005}, {1007}, {"owner_im/im-pass", "owner_im_registered/im-pass_registered"}, {"owner_im/im-pass"}},
    };
    for (const auto& c : cases) {
        ScriptedChatClient chat;
        chat.loginCodes = c.loginCodes;
        chat.registerCodes = c.registerCodes;
        setReachable(false);
        window = std::make_unique<Window>();
        openPage(&chat);
        for (int i = 0; i < 20; ++i)
            TestUi::settle();
        EXPECT_EQ(chat.logins, c.logins);
        EXPECT_EQ(chat.registrations, c.registrations);
        window.reset();
        TestUi::settle();
    }

    ScriptedChatClient chat;
    ChatAccountCredentials::save("owner_im", "");
    window = std::make_unique<Window>();
    openPage(&chat);
    TestUi::settle();
    EXPECT_TRUE(chat.logins.isEmpty()) << "no stored password, no sign-in";
    window.reset();
    TestUi::settle();
}

} // namespace

namespace {

TEST_F(MyPageTest, ATappedMemberBecomesCurrentByHisRowEvenWhenAnotherHasTheSameNickName)
{
    // Two rows of one nick name (an older store did not keep them apart).
    addMember("55", "小明", 1);
    auto db = QuenvarDBManager::defaultDBManager()->dataBase();
    ASSERT_TRUE(db->executeUpdate(
        QStringLiteral("INSERT INTO User(serverID, nick_name, remark, usertype) VALUES ('66', '小明', '小明二号', '1')")));
    setReachable(false);
    openPage();
    ASSERT_EQ(names(), QStringList({"owner_li", "小明", "小明二号", "访客"}));
    TestUi::tap(row(2));
    TestUi::settle();
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), "66");
    appearAgain();
    EXPECT_TRUE(row(2)->justMeView()->isVisible());
    EXPECT_FALSE(row(1)->justMeView()->isVisible());
}

} // namespace

namespace {

TEST_F(MyPageTest, ALostSessionInTheFetchOrADeletionSignsOut)
{
    for (const bool inTheFetch : {true, false}) {
        addMember("55", "妈妈", 1);
        UserDefaults::standard().setBool(true, "appLoadMore");
        const ScriptedReply kicked = ScriptedReply::envelope(40101, QVariant(), SessionKickedMessage);
        if (inTheFetch) {
            server->on("GET", kRelationPath, kicked);
        } else {
            answer("GET", kRelationPath, relationReply({member(55, "妈妈")}, {}));
            server->on("POST", kCancelPath, kicked);
        }
        window = std::make_unique<Window>();
        openPage();
        if (!inTheFetch) {
            ASSERT_TRUE(waitUntil([&] { return !page->isDownloading() && rows() == 3; }));
            ASSERT_TRUE(swipeToDelete(1));
            TestUi::answerAlert(1);
        }
        ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); })) << inTheFetch;
        auto* signIn = qobject_cast<NavigationController*>(window->rootViewController());
        ASSERT_NE(signIn, nullptr);
        EXPECT_NE(qobject_cast<ChoiceViewController*>(signIn->rootViewController()), nullptr);
        dismissAlerts();
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", kOwnerServerId}, {"account_name", "owner_li"}, {"terminal_user_session_key", "k"}}, 0);
    }
}

} // namespace
