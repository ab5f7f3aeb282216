#include "PeopleFixture.h"

#include "app/AppScreens.h"
#include "app/MainViewController.h"
#include "app/TabRootFactory.h"
#include "chat/ChatViewController.h"
#include "history/HistoryViewController.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "people/PurviewSwitchTable.h"
#include "people/SetPermissionsViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"
#include "store/RelationRemarks.h"
#include "ui/Destinations.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kRemarkPath = QStringLiteral("/api/v5/healths/update_remark.json");
const QString kCheckPath = QStringLiteral("/api/v5/healths/user_request_check.json");
const QString kClubCheckPath = QStringLiteral("/api/v5/healths/club_check.json");
const QString kViewPath = QStringLiteral("/api/v5/healths/purview_view.json");
const QString kChangePath = QStringLiteral("/api/v5/healths/purview_change.json");
const QString kProfileRequestPath = QStringLiteral("/api/v5/healths/user_relation_request.json");
const QString kDatesPath = QStringLiteral("/api/v5/measurements/get_history_dates.json");

QVariantMap profileEntry(const char* flag, const char* name, const QVariant& value, const QVariant& selectFlag = QVariant())
{
    QVariantMap e{{"flag", flag}, {"name", QString::fromUtf8(name)}, {"value", value}};
    if (selectFlag.isValid())
        e.insert("select_flag", selectFlag);
    return e;
}

const QVariantList kFiveEntries{profileEntry("my_info", "个人资料", "1"), profileEntry("my_measuring", "测量数据", "1"),
                                profileEntry("my_topic", "发表的话题", "0"), profileEntry("my_notice", "是否接受@我的信息", "1"),
                                profileEntry("my_attention", "我关注的圈子和健康专家", "1")};

class ProfilePageTest : public PeopleFixture
{
protected:
    FamilyAndFriendInfoViewController* open(const QString& type, int goType, const QVariantList& purview = kFiveEntries)
    {
        page = new FamilyAndFriendInfoViewController;
        page->setType(type);
        page->setGoType(goType);
        page->setPurview(purview);
        if (type == "2")
            page->setFriendInfo(Friend(QVariantMap{{"user_id", "88"}, {"account_name", "amy"}, {"remark", ""},
                                                   {"gender", 0}, {"birthday", "1995-06-01"}, {"height", "160"},
                                                   {"sign", "跑步"}}));
        else
            page->setFamilyInfo({{"serverID", "66"}, {"user_id", "66"}, {"account_name", "dad_w"}, {"nick_name", "爸爸"},
                                 {"gender", "1"}, {"birthday", "1960-01-01"}, {"height", "175"}, {"sign", ""},
                                 {"avatar", "http://127.0.0.1:1/head.jpeg"}, {"username", "13600000000"}});
        page->setMessageID("77");
        push(page);
        return page;
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (QWidget* row : page->entryRows())
            titles << TestUi::text(TestUi::find(row, "title"));
        return titles;
    }
    // A page of someone without relation, without a nick name, who opens his measurements;
    // its measurement row is tapped.
    void openStrangerHistory()
    {
        showOpener();
        page = new FamilyAndFriendInfoViewController;
        page->setType("3");
        page->setPurview({profileEntry("my_measuring", "测量数据", 1)});
        page->setFamilyInfo({{"user_id", "70"}, {"account_name", "amy"}});
        push(page);
        TestUi::tap(page->entryRows().first());
    }
    QWidget* bar(const char* name) const { return TestUi::find(page, name); }
    bool busy() const
    {
        QWidget* view = TestUi::find(page, "loadAnimationView");
        return view && view->isVisible();
    }

    QPointer<FamilyAndFriendInfoViewController> page;
};

TEST_F(ProfilePageTest, AFamilyMembersPageShowsHisRowsThePermissionRowAndTheMeasuringBar)
{
    for (int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        showOpener();
        open("1", 0);
        const int R = height == 568 ? 45 : 40;
        EXPECT_EQ(page->title(), "个人资料");
        EXPECT_EQ(page->nickNameTextField()->text(), "爸爸");
        EXPECT_TRUE(page->nickNameTextField()->isEnabled());
        EXPECT_TRUE(TestUi::find(page, "editNickNameSign")->isVisible());
        EXPECT_EQ(TestUi::text(TestUi::find(page, "heightLabel")), "175cm");
        EXPECT_EQ(TestUi::text(TestUi::find(page, "signatureLabel")), "很明显，这家伙没个性");
        EXPECT_EQ(TestUi::find(page, "headImageView")->property("imageName"), "common_headPortrait_male.png")
            << "a \"jpeg\" avatar is not loaded";
        EXPECT_EQ(rowTitles(), QStringList({"测量数据", "发表的话题", "是否接受@我的信息", "我关注的圈子和健康专家"}));
        const QList<QWidget*> rows = page->entryRows();
        ASSERT_NE(page->permissionsRow(), nullptr);
        EXPECT_EQ(page->permissionsRow()->y(), rows.last()->geometry().bottom() + 1) << "right under the fourth row";
        EXPECT_EQ(rows.first()->height(), R);
        EXPECT_TRUE(TestUi::isTappable(bar("detectionButton")));
        EXPECT_EQ(TestUi::text(TestUi::find(page, "detectionButtonLabel")), "检测");
        TestUi::saveScreenshot(window.get(), QStringLiteral("profile_family_%1").arg(height));

        // The closed posts row answers, the notice row does nothing.
        TestUi::tap(rows.at(1));
        EXPECT_EQ(alertMessage(), "并未对您开放这个权限哦！");
        dismissAlerts();
        TestUi::tap(rows.at(2));
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(topScreen(), page.data());
        TestUi::tap(rows.at(3));
        EXPECT_EQ(topScreen()->objectName(), "FocusOnCircleAndHealthExpertsViewController");
        EXPECT_EQ(topScreen()->property("userId"), "66");
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(ProfilePageTest, AFriendAStrangerAndAnAnsweringPageByTheirTypes)
{
    showOpener();
    open("2", 0, {});
    EXPECT_EQ(page->nickNameTextField()->text(), "amy") << "a friend without a remark shows his account name";
    EXPECT_TRUE(page->entryRows().isEmpty());
    ASSERT_NE(page->permissionsRow(), nullptr);
    EXPECT_EQ(page->permissionsRow()->y(), TestUi::find(page, "signatureLabel")->parentWidget()->geometry().bottom() + 1);
    EXPECT_FALSE(TestUi::find(page, "barLine")->isVisible());
    TestUi::saveScreenshot(window.get(), "profile_friend_568");
    navigation->popViewController(false);
    TestUi::settle();

    open("3", 0, {profileEntry("my_info", "个人资料", "0"), profileEntry("my_topic", "发表的话题", "1")});
    EXPECT_FALSE(page->nickNameTextField()->isEnabled());
    EXPECT_FALSE(TestUi::find(page, "editNickNameSign")->isVisible());
    EXPECT_EQ(page->permissionsRow(), nullptr);
    EXPECT_EQ(rowTitles(), QStringList({"发表的话题"}));
    EXPECT_EQ(TestUi::text(TestUi::find(page, "ageLabel")), "");
    EXPECT_EQ(TestUi::text(TestUi::find(page, "withheldLabel")), "该用户未开放个人资料");
    EXPECT_EQ(TestUi::text(TestUi::find(page, "addFriendButtonLabel")), "加为好友");
    EXPECT_EQ(page->userId(), "66");
    TestUi::saveScreenshot(window.get(), "profile_stranger_568");
    TestUi::tap(page->entryRows().first());
    EXPECT_EQ(topScreen()->objectName(), "PostsListViewController");
    EXPECT_EQ(topScreen()->property("listCategory"), "user_topic");
    navigation->popViewController(false);
    navigation->popViewController(false);
    TestUi::settle();

    for (int goType : {1, 2}) {
        open("3", goType);
        EXPECT_EQ(page->title(), "验证");
        EXPECT_TRUE(page->entryRows().isEmpty());
        EXPECT_EQ(page->permissionsRow(), nullptr);
        EXPECT_TRUE(TestUi::isTappable(bar("agreeButton")));
        EXPECT_TRUE(TestUi::isTappable(bar("refuseButton")));
        if (goType == 1)
            TestUi::saveScreenshot(window.get(), "profile_answering_568");
        navigation->popViewController(false);
        TestUi::settle();
    }
    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    showOpener();
    open("3", 1);
    TestUi::saveScreenshot(window.get(), "profile_answering_480");
}

// One asking to be let in (as a friend, into a circle) is named on the answering page as the
// account holder named him elsewhere: his remark, else the name he gave himself.
TEST_F(ProfilePageTest, AnAnsweringPageNamesTheSenderByHisRemark)
{
    showOpener();
    RelationRemarks::updateRemarkWithUserId("66", "老王");
    for (int goType : {1, 2}) {
        open("3", goType);
        EXPECT_EQ(page->nickNameTextField()->text(), "老王") << goType;
        navigation->popViewController(false);
        TestUi::settle();
    }
    RelationRemarks::updateRemarkWithUserId("66", QString());
    open("3", 2);
    EXPECT_EQ(page->nickNameTextField()->text(), "爸爸") << "without a remark, the name he gave himself";
}

// A family member's or friend's page opens the chat with him from the navigation bar, under
// the name it shows; the bar's place goes to "编辑完成" while the remark is edited.
TEST_F(ProfilePageTest, AFamilyMembersAndAFriendsPageOpenTheChatWithHim)
{
    struct Case {
        const char* who;
        QString type;
        int goType;
        QString chatAccount;  // empty: the page offers no chat
        QString title;
    };
    const Case cases[] = {
        {"family member", "1", 0, "quenvar66", "爸爸"},
        {"friend", "2", 0, "quenvar88", "amy"},
        {"no relation", "3", 0, "", ""},
        {"a request to answer", "3", 1, "", ""},
        {"a circle application to answer", "3", 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        showOpener();
        page = new FamilyAndFriendInfoViewController;
        page->setType(c.type);
        page->setGoType(c.goType);
        page->setPurview(c.goType == 0 ? kFiveEntries : QVariantList());
        if (c.type == "2")
            page->setFriendInfo(Friend(QVariantMap{{"user_id", "88"}, {"account_name", "amy"}, {"username_im", "quenvar88"}}));
        else
            page->setFamilyInfo({{"serverID", "66"}, {"user_id", "66"}, {"account_name", "dad_w"}, {"nick_name", "爸爸"},
                                 {"username_im", "quenvar66"}});
        push(page);
        QWidget* chatButton = TestUi::findWidget(window.get(), "chatButton");
        if (c.chatAccount.isEmpty()) {
            EXPECT_FALSE(chatButton && chatButton->isVisible());
            continue;
        }
        ASSERT_TRUE(chatButton);
        EXPECT_TRUE(TestUi::isTappable(chatButton));
        EXPECT_EQ(TestUi::text(chatButton), "发消息");

        // Editing the remark takes the place; its end gives it back.
        TestUi::tap(page->nickNameTextField());
        EXPECT_FALSE(chatButton->isVisible());
        EXPECT_TRUE(TestUi::isTappable(TestUi::findWidget(window.get(), "editButton")));
        page->tapBackView();
        TestUi::settle();
        dismissAlerts();
        EXPECT_TRUE(TestUi::isTappable(chatButton));
        EXPECT_FALSE(TestUi::findWidget(window.get(), "editButton")->isVisible());

        ASSERT_TRUE(TestUi::tap(chatButton));
        auto* chat = qobject_cast<ChatViewController*>(topScreen());
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->chatter(), c.chatAccount);
        EXPECT_EQ(chat->title(), c.title);
        EXPECT_EQ(chat->isAdmin(), "0");
    }
}

TEST_F(ProfilePageTest, AFriendTheServerGaveNoChatAccountCannotBeWrittenTo)
{
    showOpener();
    page = new FamilyAndFriendInfoViewController;
    page->setType("2");
    page->setFriendInfo(Friend(QVariantMap{{"user_id", "88"}, {"account_name", "amy"}}));
    push(page);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "chatButton")));
    EXPECT_EQ(alertMessage(), "暂时无法给对方发消息！");
    EXPECT_EQ(topScreen(), page.data());
}

TEST_F(ProfilePageTest, OneTapOnAnAnswerSendsOneAndARefusalCarriesEveryFlag)
{
    server->on("POST", kCheckPath, ScriptedReply::envelope(20000, QVariantMap()).after(300));
    // The list's own load finds nothing new.
    server->on("GET", "/api/v5/healths/my_notice_list.json",
               ScriptedReply::envelope(20000, QVariantMap{{"notice_list", QVariantList()}, {"page", 1}}));
    auto* list = new MySystemMessagesViewController;
    list->setPendingMessages({QVariantMap{{"id", 76}}, QVariantMap{{"id", "077"}}});
    push(list);
    open("3", 1);
    TestUi::tap(bar("refuseButton"));
    TestUi::tap(bar("refuseButton"));
    TestUi::tap(bar("agreeButton"));
    EXPECT_TRUE(busy());
    ASSERT_TRUE(waitUntil([&] { return topScreen() == list; }));
    ASSERT_EQ(requestsTo(kCheckPath).size(), 1);
    const RecordedRequest sent = requestsTo(kCheckPath).first();
    EXPECT_EQ(sent.field("request_flag"), "0");
    EXPECT_EQ(sent.field("id"), "77");
    EXPECT_EQ(sent.field("user_id"), kOwnerServerId);
    for (const char* flag : {"my_info", "my_measuring", "my_notice", "my_attention"})
        EXPECT_EQ(sent.field(flag), "1") << flag;
    EXPECT_EQ(sent.field("my_topic"), "0");
    EXPECT_EQ(list->pendingMessages(), QVariantList({QVariantMap{{"id", 76}}})) << "the answered message leaves the list";
    EXPECT_FALSE(UserDefaults::standard().contains("operateMsgUUId"));
}

TEST_F(ProfilePageTest, CircleAnswersAndFailuresKeepThePageOpen)
{
    showOpener();
    refuse("POST", kClubCheckPath, "该申请已处理");
    open("3", 2);
    TestUi::tap(bar("agreeButton"));
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "该申请已处理"; }));
    EXPECT_FALSE(busy());
    EXPECT_EQ(topScreen(), page.data()) << "no message list on the stack: the page stays";
    const RecordedRequest sent = requestsTo(kClubCheckPath).value(0);
    EXPECT_EQ(sent.field("request_type"), "1");
    EXPECT_EQ(sent.field("member_category_id"), "0");
    EXPECT_EQ(sent.field("request_flag"), "1");
    EXPECT_FALSE(UserDefaults::standard().contains("operateMsgUUId"));
    dismissAlerts();

    refuse("POST", kClubCheckPath, "Internal error");
    TestUi::tap(bar("refuseButton"));
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "亲，网络不给力哦！"; }));
    dismissAlerts();
    setReachable(false);
    TestUi::tap(bar("agreeButton"));
    EXPECT_EQ(alertMessage(), "请保持网络畅通！");
    EXPECT_FALSE(busy());
    EXPECT_EQ(requestsTo(kClubCheckPath).size(), 2);
}

TEST_F(ProfilePageTest, ThePermissionPageLocksMandatoryEntriesAndSendsEachUnderItsFlag)
{
    answer("GET", kViewPath,
           QVariantMap{{"purview", QVariantList{profileEntry("my_attention", "我关注的圈子和健康专家", "1"),
                                                profileEntry("my_info", "个人资料", 1, 1), profileEntry("my_measuring", "测量数据", "0")}}});
    answer("POST", kChangePath, QVariantMap());
    showOpener();
    open("1", 0);
    TestUi::tap(page->permissionsRow());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<SetPermissionsViewController*>(topScreen()) != nullptr; }));
    auto* permissions = qobject_cast<SetPermissionsViewController*>(topScreen());
    EXPECT_EQ(permissions->type(), 4);
    EXPECT_EQ(TestUi::text(TestUi::find(permissions, "headingLabel")), "请设置对该家人开放的权限");
    const RecordedRequest view = requestsTo(kViewPath).value(0);
    EXPECT_EQ(view.field("follow_user_id"), "66");
    EXPECT_EQ(view.field("request_flag"), "friend");
    EXPECT_EQ(view.field("role_type"), "0");
    PurviewSwitchTable* table = permissions->tableView();
    auto cell = [&](int row) { return table->cellForRow({0, row}); };
    ASSERT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(cell(1)->textLabel()->text(), "个人资料(必选)");
    EXPECT_EQ(cell(1)->property("imageName"), "common_mustSelected.png");
    TestUi::saveScreenshot(window.get(), "permission_page_568");
    TestUi::tap(cell(1));
    TestUi::tap(cell(0));
    TestUi::tap(cell(2));
    EXPECT_EQ(cell(1)->property("state"), "2");
    EXPECT_EQ(cell(0)->property("imageName"), "register_bg_check.png");
    TestUi::tap(TestUi::find(permissions, "sureButton"));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == page.data(); }));
    const RecordedRequest change = requestsTo(kChangePath).value(0);
    EXPECT_EQ(change.field("my_info"), "1");
    EXPECT_EQ(change.field("my_attention"), "0");
    EXPECT_EQ(change.field("my_measuring"), "1");
    EXPECT_EQ(change.field("request_flag"), "friend") << "a family member's change takes the friend form";
    EXPECT_EQ(change.field("follow_user_id"), "66");
    EXPECT_FALSE(change.hasField("club_id"));

    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    showOpener();
    auto* again = new SetPermissionsViewController;
    again->setType(3);
    again->setPurview(kFiveEntries);
    push(again);
    EXPECT_EQ(TestUi::text(TestUi::find(again, "headingLabel")), "请设置对该好友开放的权限");
    TestUi::saveScreenshot(window.get(), "permission_page_480");
}

TEST_F(ProfilePageTest, TheRemarkIsSentOnceAStoredOnSuccessAndKeptBackOffline)
{
    addMember("66", "爸爸", 2, {{"account_name", "dad_w"}});
    answer("POST", kRemarkPath, QVariantMap());
    showOpener();
    open("1", 0);
    TextField* name = page->nickNameTextField();
    TestUi::tap(name);
    EXPECT_TRUE(TestUi::find(window.get(), "editButton")->isVisible());
    name->selectAll();
    TestUi::type(name, "老爸");
    QTest::keyClick(name, Qt::Key_Return);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return DBUser().findWithServerId("66").value("remark") == "老爸"; }));
    TestUi::settle();
    EXPECT_EQ(requestsTo(kRemarkPath).size(), 1) << "one Return, one remark";
    EXPECT_EQ(requestsTo(kRemarkPath).first().field("follow_user_id"), "66");
    EXPECT_EQ(RelationRemarks::getRemarkWithUserId("66", "x"), "老爸");
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_FALSE(TestUi::find(window.get(), "editButton")->isVisible());

    setReachable(false);
    TestUi::tap(name);
    name->selectAll();
    TestUi::type(name, "爹");
    TestUi::tap(TestUi::find(window.get(), "editButton"));
    EXPECT_EQ(alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(name->text(), "爹");
    EXPECT_EQ(DBUser().findWithServerId("66").value("remark"), "老爸");
    dismissAlerts();

    setReachable(true);
    refuse("POST", kRemarkPath, "备注失败");
    TestUi::tap(name);
    TestUi::tap(TestUi::find(page, "scrollView"));
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "亲！网络不给力哦！"; }));
    EXPECT_EQ(DBUser().findWithServerId("66").value("remark"), "老爸");
}

TEST_F(ProfilePageTest, AFriendsPageOpensShowingTheRemarkAndSendsItOnlyWhenChanged)
{
    answer("POST", kRemarkPath, QVariantMap());
    showOpener();
    // The screen below had the keyboard: hiding it hands the focus on.
    auto* below = new TextField(navigation->topViewController());
    below->setGeometry(0, 0, 100, 30);
    below->show();
    below->setFocus();
    open("2", 0, {});
    TestUi::settle();
    TextField* name = page->nickNameTextField();
    EXPECT_FALSE(name->hasFocus()) << "the page opens showing its remark, not editing it";
    EXPECT_FALSE(TestUi::find(window.get(), "editButton")->isVisible());
    EXPECT_TRUE(TestUi::find(page, "editNickNameSign")->isVisible());

    // Editing and leaving it as it was sends nothing, also when the page is left.
    TestUi::tap(name);
    EXPECT_TRUE(TestUi::find(window.get(), "editButton")->isVisible());
    TestUi::tap(TestUi::find(window.get(), "editButton"));
    TestUi::tap(name);
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(requestsTo(kRemarkPath).isEmpty());

    open("2", 0, {});
    name = page->nickNameTextField();
    TestUi::tap(name);
    name->selectAll();
    TestUi::type(name, "小艾");
    TestUi::tap(TestUi::find(page, "scrollView"));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kRemarkPath).size() == 1; }));
    EXPECT_EQ(requestsTo(kRemarkPath).first().field("remark"), "小艾");
    EXPECT_EQ(requestsTo(kRemarkPath).first().field("follow_user_id"), "88");
    TestUi::settle();
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join("|").toStdString();
    TestUi::tap(name);
    TestUi::tap(TestUi::find(page, "scrollView"));
    TestUi::settle();
    EXPECT_EQ(requestsTo(kRemarkPath).size(), 1) << "the sent remark is now the shown one";
}

// A request's sender shows what he opens to the answerer; what he withholds is left out, not zero.
TEST_F(ProfilePageTest, AnAnsweringPageShowsTheSendersAgeAndHeightOnlyWhenGiven)
{
    struct Case {
        const char* what;
        QVariantMap sender;
        QString purviewOfProfile;
        QString age;
        QString height;
        bool withheldShown;
    };
    const int year = Clock::today().year();
    const QVariantMap nameOnly{{"serverID", "66"}, {"account_name", "dad_w"}};
    QVariantMap everything = nameOnly;
    everything.insert("gender", "1");
    everything.insert("birthday", "1990-03-04");
    everything.insert("height", "175");
    QVariantMap emptyValues = nameOnly;
    emptyValues.insert("birthday", "");
    emptyValues.insert("height", "0");
    const Case cases[] = {
        {"profile opened", everything, "1", QStringLiteral("%1岁").arg(year - 1990), "175cm", false},
        {"profile opened without values", emptyValues, "1", "", "", false},
        {"profile withheld", nameOnly, "0", "", "", true},
    };
    showOpener();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page = new FamilyAndFriendInfoViewController;
        page->setType("3");
        page->setGoType(1);
        page->setFamilyInfo(c.sender);
        page->setPurview({profileEntry("my_info", "个人资料", c.purviewOfProfile), profileEntry("my_measuring", "测量数据", "1")});
        page->setMessageID("77");
        push(page);
        EXPECT_EQ(TestUi::text(TestUi::find(page, "ageLabel")), c.age);
        EXPECT_EQ(TestUi::text(TestUi::find(page, "heightLabel")), c.height);
        QWidget* withheld = TestUi::find(page, "withheldLabel");
        EXPECT_EQ(withheld && withheld->isVisible(), c.withheldShown);
        if (c.withheldShown) {
            EXPECT_EQ(TestUi::text(withheld), "该用户未开放个人资料");
            EXPECT_TRUE(page->entryRows().isEmpty()) << "an answering page lists no entry rows";
            TestUi::saveScreenshot(window.get(), "profile_answering_withheld_568");
        }
        navigation->popViewController(false);
        TestUi::settle();
    }
    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    showOpener();
    page = new FamilyAndFriendInfoViewController;
    page->setType("3");
    page->setGoType(1);
    page->setFamilyInfo(nameOnly);
    page->setPurview({profileEntry("my_info", "个人资料", "0")});
    push(page);
    TestUi::saveScreenshot(window.get(), "profile_answering_withheld_480");
}

TEST_F(ProfilePageTest, TheFriendRequestAsksOnceByUserNameAndRefusesTheOwnHimself)
{
    server->on("POST", kProfileRequestPath, ScriptedReply::envelope(20000, QVariantMap()).after(200));
    showOpener();
    open("3", 0);
    TestUi::tap(bar("addFriendButton"));
    TestUi::tap(bar("addFriendButton"));
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "您的申请已提交，请耐心等待！"; }));
    ASSERT_EQ(requestsTo(kProfileRequestPath).size(), 1);
    const RecordedRequest sent = requestsTo(kProfileRequestPath).first();
    EXPECT_EQ(sent.field("request_account_name"), "13600000000");
    EXPECT_EQ(sent.field("group_flag"), "2");
    EXPECT_EQ(sent.field("role_type"), "0");
    EXPECT_EQ(QStringList({sent.field("my_info"), sent.field("my_measuring"), sent.field("my_topic"),
                           sent.field("my_notice"), sent.field("my_attention")}),
              QStringList({"1", "0", "1", "1", "1"}));
    EXPECT_TRUE(waitUntil([&] { return page.isNull(); })) << "the page closes";
    dismissAlerts();

    page = new FamilyAndFriendInfoViewController;
    page->setType("3");
    page->setFamilyInfo({{"user_id", "1024"}, {"account_name", "owner_li"}});
    push(page);
    TestUi::tap(bar("addFriendButton"));
    EXPECT_EQ(alertMessage(), "不能添加本人！");
    EXPECT_EQ(requestsTo(kProfileRequestPath).size(), 1);
}

TEST_F(ProfilePageTest, MeasurementHistoryOpensWithTheDatesAndANickName)
{
    answer("GET", kDatesPath, QVariantMap{{"history_dates_ary", QVariantList{"2024-05-01", "2024-05-03"}}});
    openStrangerHistory();
    ASSERT_TRUE(waitUntil([&] { return topScreen()->objectName() == "HistoryViewController"; }));
    EXPECT_EQ(topScreen()->property("totalArrayDayss"), QVariantList({"2024-05-01", "2024-05-03"}));
    EXPECT_EQ(topScreen()->property("userId"), "70");
    EXPECT_EQ(topScreen()->property("userInfo").toMap().value("nick_name"), "amy");
    EXPECT_EQ(requestsTo(kDatesPath).value(0).field("terminal_user_session_key"), "s3ss10n");
    navigation->popViewController(false);
    TestUi::settle();

    refuse("GET", kDatesPath, "错误");
    TestUi::tap(page->entryRows().first());
    ASSERT_TRUE(waitUntil([&] { return alertMessage() == "亲！网络不给力哦！"; }));
    EXPECT_EQ(TestUi::find(page, "tapCover"), nullptr) << "the page is usable again";
}

TEST_F(ProfilePageTest, MeasuringOnlyUnderTheContainerAndOnlyAMemberKeptOnThisPhone)
{
    // Not under the container: nothing happens.
    addMember("66", "爸爸", 2, {{"account_name", "dad_w"}});
    showOpener();
    open("1", 0);
    TestUi::tap(bar("detectionButton"));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), kOwnerServerId);
    EXPECT_EQ(topScreen(), page.data());

    // Under the container: the member becomes the current user and the measuring tab shows.
    TabRootFactory::reset();
    auto* container = new MainViewController;
    window->setRootViewController(container);
    window->show();
    TestUi::settle();
    NavigationController* tab = container->tabStack(4);
    ASSERT_NE(tab, nullptr);
    container->dockItemClick(4);
    TestUi::settle();
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"height", "170"}});
    auto* member = new FamilyAndFriendInfoViewController;
    member->setType("1");
    member->setFamilyInfo({{"serverID", "99"}, {"nick_name", "不在本机"}});
    tab->pushViewController(member, false);
    TestUi::settle();
    TestUi::tap(TestUi::find(member, "detectionButton"));
    EXPECT_EQ(alertMessage(), "本机没有该家人的资料，无法检测！");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), kOwnerServerId) << "the current user stays";
    dismissAlerts();

    tab->popViewController(false);
    member = new FamilyAndFriendInfoViewController;
    member->setType("1");
    member->setFamilyInfo({{"serverID", "66"}, {"nick_name", "爸爸"}});
    tab->pushViewController(member, false);
    TestUi::settle();
    TestUi::tap(TestUi::find(member, "detectionButton"));
    TestUi::settle();
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), "66");
    EXPECT_FALSE(QuenvarUserDefault::IsVistorInfo());
    EXPECT_EQ(container->currentViewIndex(), 0);
    EXPECT_EQ(tab->count(), 1) << "the stack that held the page is back at its root";
}

} // namespace

namespace {

TEST_F(ProfilePageTest, TheProgramOpensTheRealHistoryScreenWithTheFetchedDays)
{
    AppScreens::installPeopleScreens();
    answer("GET", kDatesPath, QVariantMap{{"history_dates_ary", QVariantList{"2024-05-01"}}});
    openStrangerHistory();
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<HistoryViewController*>(topScreen()) != nullptr; }));
    Destinations::personHistory.install(nullptr);
}

} // namespace

namespace {

TEST_F(ProfilePageTest, FriendAndStrangerPagesOnTheSmallScreen)
{
    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    showOpener();
    open("2", 0);
    EXPECT_EQ(page->permissionsRow()->height(), 40);
    TestUi::saveScreenshot(window.get(), "profile_friend_480");
    navigation->popViewController(false);
    TestUi::settle();
    open("3", 0);
    EXPECT_TRUE(TestUi::isTappable(bar("addFriendButton")));
    TestUi::saveScreenshot(window.get(), "profile_stranger_480");
}

} // namespace
