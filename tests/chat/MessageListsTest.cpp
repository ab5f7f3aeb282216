#include "chat/ChatViewController.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "chat/PersonalMessagesCell.h"
#include "chat/SystemMessagesCell.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kNoticeList = QStringLiteral("/api/v5/healths/my_notice_list.json");
const QString kStatusUpdate = QStringLiteral("/api/v5/healths/message_status_update.json");
const QString kMessageView = QStringLiteral("/api/v5/healths/message_view.json");
const QString kTopicDetail = QStringLiteral("/api/v5/healths/topic_detail.json");
const QString kMessageList = QStringLiteral("/api/v5/healths/message_list.json");

QVariantMap message(const char* uuid, int flag, const QVariantMap& more = {})
{
    QVariantMap map{{"msg_uuid", uuid},
                    {"id", QString::fromLatin1(uuid).mid(1).toInt()},
                    {"operate_flag", flag},
                    {"notice_from_id", "501"},
                    {"notice_from_name", QStringLiteral("王小明")},
                    {"role_type", 0},
                    {"content", QStringLiteral("请求添加您为好友")},
                    {"created_at", QDateTime::currentDateTime().addSecs(-300).toString("yyyy-MM-dd HH:mm:ss")}};
    map.insert(more);
    return map;
}

class MessageListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", "900"}, {"account_name", "owner"}, {"terminal_user_session_key", "k3y"},
                               {"gender", "1"}},
                              0);
        AppSettings::set(QStringLiteral("api"), server.apiBase());
        window.resize(320, ScreenProfile::height());
    }
    void TearDown() override
    {
        window.close();
        delete stack;
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    void push(ViewController* screen)
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        stack->pushViewController(screen, false);
        TestUi::settle();
    }

    QList<RecordedRequest> requestsTo(const QString& path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& r : server.requests())
            if (r.path == path)
                found.append(r);
        return found;
    }

    static QString fieldOf(const RecordedRequest& request, const QString& name)
    {
        for (const auto& pair : request.query)
            if (pair.first == name)
                return pair.second;
        return request.field(name);
    }

    // Cells waiting for reuse keep the name of the row they showed last: the visible one counts.
    QWidget* visibleRow(const QString& name) const
    {
        for (QWidget* widget : window.findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    QStringList rowNames(int section) const
    {
        QStringList names;
        const QVariantList& entries = section == 0 ? systemList->pendingMessages() : systemList->notices();
        for (const QVariant& e : entries)
            names.append(e.toMap().value("msg_uuid").toString());
        return names;
    }

    MySystemMessagesViewController* openSystemMessages(const QVariantList& entries, int unreadNotices = 0)
    {
        server.on("GET", kNoticeList,
                  ScriptedReply::envelope(20000, QVariantMap{{"notice_list", entries},
                                                             {"data_num_notice", unreadNotices},
                                                             {"page", 1}}));
        server.on("POST", kStatusUpdate, ScriptedReply::envelope(20000, QVariantMap()));
        systemList = new MySystemMessagesViewController;
        push(systemList);
        [&] { QTRY_VERIFY(!systemList->isBusy() && !requestsTo(kNoticeList).isEmpty()); }();
        TestUi::settle();
        return systemList;
    }

    TestHttpServer server;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
    QPointer<MySystemMessagesViewController> systemList;
};

TEST_F(MessageListsTest, SystemMessagesSortIntoRequestsAndNoticesAndAreReportedReadOnce)
{
    QuenvarUserDefault::SaveNoticeList(QVariantList{message("n9", 0)});
    openSystemMessages({message("n1", 0), message("r2", 2, {{"operate_type", "friend_request"}}),
                        message("x3", -1), message("n4", 0), message("n9", 0)},
                       2);
    EXPECT_EQ(rowNames(0), QStringList{"r2"});
    EXPECT_EQ(rowNames(1), (QStringList{"n1", "n4", "n9"})) << "a notice already kept is not listed twice";
    QTRY_COMPARE(requestsTo(kStatusUpdate).size(), 1);
    const RecordedRequest report = requestsTo(kStatusUpdate).first();
    EXPECT_EQ(report.field("msg_uuid_ary"), "n9,n4,r2,n1,");
    EXPECT_EQ(report.field("user_id"), "900");
    EXPECT_EQ(fieldOf(requestsTo(kNoticeList).first(), "page"), "1");

    // The two newest notices carry the dot, the kept one does not; the request's own flag decides.
    auto* cell = qobject_cast<SystemMessagesCell*>(visibleRow("systemMessageRow1_2"));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->readed()->isVisible());
    cell = qobject_cast<SystemMessagesCell*>(visibleRow("systemMessageRow1_0"));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->readed()->isVisible());
    EXPECT_EQ(TestUi::text(cell->time()), "5分钟前");
    // The notices outlive the screen; the requests do not.
    EXPECT_EQ(QuenvarUserDefault::getNoticeList().size(), 3);
}

TEST_F(MessageListsTest, AnEmptyReplyReportsNothing)
{
    openSystemMessages({});
    TestUi::settle();
    EXPECT_TRUE(requestsTo(kStatusUpdate).isEmpty());
    auto* badge = TestUi::findWidget(&window, "pendingBadge");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(MessageListsTest, SectionsFoldAndClearingForgetsTheNotices)
{
    openSystemMessages({message("n1", 0), message("r2", 1, {{"operate_type", "family_request"}})});
    QWidget* header = TestUi::findWidget(&window, "sectionHeader0");
    ASSERT_TRUE(header);
    TestUi::tap(TestUi::findWidget(header, "sectionToggle"));
    EXPECT_FALSE(systemList->isSectionExpanded(0));
    EXPECT_EQ(systemList->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(TestUi::findWidget(&window, "pendingBadge")->isVisible()) << "the folded header keeps its badge";

    TestUi::tap(TestUi::findWidget(&window, "clearNoticesButton"));
    EXPECT_TRUE(systemList->notices().isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::getNoticeList().isEmpty());
    EXPECT_EQ(systemList->pendingMessages().size(), 1);
}

TEST_F(MessageListsTest, ARequestOpensTheAnsweringPageByItsKindAndLeavesOnceAnswered)
{
    openSystemMessages({message("r17", 2, {{"operate_type", "friend_request"}, {"id", "17"}}),
                        message("r18", 2, {{"operate_type", "club_request_user"}, {"id", 18}})});
    server.on("GET", kMessageView,
              ScriptedReply::envelope(20000, QVariantMap{{"user_id", 501}, {"account_name", "王小明"}, {"group_flag", 2},
                                                         {"purview", QVariantList{QVariantMap{{"flag", "my_info"}}}}}));
    TestUi::tap(visibleRow("systemMessageRow0_0"));
    QTRY_VERIFY(stack->topViewController() != systemList);
    ViewController* page = stack->topViewController();
    EXPECT_STREQ(page->metaObject()->className(), "FamilyAndFriendInfoViewController");
    const RecordedRequest asked = requestsTo(kMessageView).first();
    EXPECT_EQ(fieldOf(asked, "id"), "17");
    EXPECT_EQ(fieldOf(asked, "role_type"), "0");

    // The page stored the answer and went back: the request leaves the list (and the server's).
    UserDefaults::standard().setObject(QStringLiteral("17"), QStringLiteral("operateMsgUUId"));
    server.on("GET", kNoticeList,
              ScriptedReply::envelope(20000, QVariantMap{{"notice_list", QVariantList{message("r18", 2, {{"operate_type", "club_request_user"}, {"id", 18}})}},
                                                         {"page", 1}}));
    stack->popToViewController(systemList, false);
    QTRY_VERIFY(!systemList->isBusy());
    TestUi::settle();
    EXPECT_EQ(rowNames(0), QStringList{"r18"});
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("operateMsgUUId")));

    // Coming back without an answer takes nothing.
    stack->pushViewController(new QuenvarBaseViewController, false);
    stack->popToViewController(systemList, false);
    QTRY_VERIFY(!systemList->isBusy());
    TestUi::settle();
    EXPECT_EQ(rowNames(0), QStringList{"r18"});

    // A circle's invitation opens the circle's details with agree and refuse, the invited user
    // not yet in it, whatever the reply said.
    server.on("GET", kMessageView,
              ScriptedReply::envelope(20000, QVariantMap{{"club_id", 7}, {"club_name", "晨跑团"}, {"club_status", 4}}));
    TestUi::tap(visibleRow("systemMessageRow0_0"));
    QTRY_VERIFY(stack->topViewController()->objectName() == "CreatedCircleDetailsViewController");
    ViewController* circle = stack->topViewController();
    EXPECT_EQ(circle->property("createdCircleDetailsFrom").toInt(), 2);
    EXPECT_EQ(circle->property("circle").toMap().value("club_status").toInt(), 1);
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(circle, "circleName")), "晨跑团");
    ASSERT_TRUE(TestUi::findWidget(circle, "agreeButton"));
    QTRY_VERIFY(TestUi::isTappable(TestUi::findWidget(circle, "refuseButton")));

    // Agreeing answers the invitation by its message id and comes back to the list without it.
    server.on("POST", QStringLiteral("/api/v5/healths/user_check.json"), ScriptedReply::envelope(20000, QVariantMap()));
    server.on("GET", kNoticeList, ScriptedReply::envelope(20000, QVariantMap{{"notice_list", QVariantList()}, {"page", 1}}));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(circle, "agreeButton")));
    QTRY_VERIFY(stack->topViewController() == systemList);
    const RecordedRequest answered = requestsTo(QStringLiteral("/api/v5/healths/user_check.json")).first();
    EXPECT_EQ(fieldOf(answered, "id"), "18");
    EXPECT_EQ(fieldOf(answered, "request_flag"), "1");
    QTRY_VERIFY(!systemList->isBusy());
    TestUi::settle();
    EXPECT_TRUE(systemList->pendingMessages().isEmpty());
}

TEST_F(MessageListsTest, ShownAgainTheListAsksAgainAndReportsWhatArrivedMeanwhile)
{
    openSystemMessages({message("r17", 2, {{"operate_type", "friend_request"}, {"view_flag", 0}})});
    ASSERT_EQ(rowNames(0), QStringList{"r17"});
    const auto unreadMark = [&](int row) {
        auto* cell = qobject_cast<SystemMessagesCell*>(visibleRow(QStringLiteral("systemMessageRow0_%1").arg(row)));
        return cell && cell->readed()->isVisible();
    };
    EXPECT_TRUE(unreadMark(0));
    const qsizetype asked = requestsTo(kNoticeList).size();

    // An invitation arrives while another screen is over the list.
    stack->pushViewController(new QuenvarBaseViewController, false);
    TestUi::settle();
    server.on("GET", kNoticeList,
              ScriptedReply::envelope(20000, QVariantMap{{"notice_list", QVariantList{message("r19", 2, {{"operate_type", "club_request_user"}}),
                                                                                      message("r17", 2, {{"operate_type", "friend_request"}})}},
                                                         {"page", 1}}));
    stack->popToViewController(systemList, false);
    QTRY_VERIFY(requestsTo(kNoticeList).size() == asked + 1 && !systemList->isBusy());
    TestUi::settle();
    EXPECT_EQ(rowNames(0), (QStringList{"r19", "r17"}));
    ASSERT_TRUE(visibleRow("systemMessageRow0_1"));
    EXPECT_FALSE(unreadMark(1)) << "reported read on the first visit, it is read now";
    QTRY_VERIFY(requestsTo(kStatusUpdate).size() == 2);
    EXPECT_EQ(fieldOf(requestsTo(kStatusUpdate).last(), "msg_uuid_ary"), "r17,r19,");
}

TEST_F(MessageListsTest, ATopicRequestNotesItselfAnsweredOnceTheTopicHasLoaded)
{
    openSystemMessages({message("r5", 2, {{"operate_type", "topic_reply"}, {"notice_type", 4}, {"id", 5}})});
    server.on("GET", kMessageView, ScriptedReply::envelope(20000, QVariantMap{{"topic_id", 321}}));
    server.on("GET", kTopicDetail, ScriptedReply::envelope(20000, QVariantMap{{"topic_id", 321}}));
    TestUi::tap(visibleRow("systemMessageRow0_0"));
    QTRY_VERIFY(stack->topViewController() != systemList);
    const RecordedRequest topic = requestsTo(kTopicDetail).first();
    EXPECT_EQ(fieldOf(topic, "topic_id"), "321");
    EXPECT_EQ(fieldOf(topic, "notice_type"), "4");
    EXPECT_EQ(fieldOf(topic, "msg_uuid"), "r5");
    // Answered, the server lists it no more.
    server.on("GET", kNoticeList, ScriptedReply::envelope(20000, QVariantMap{{"notice_list", QVariantList()}, {"page", 1}}));
    stack->popViewController(false);
    QTRY_VERIFY(!systemList->isBusy());
    TestUi::settle();
    EXPECT_TRUE(systemList->pendingMessages().isEmpty());
}

TEST_F(MessageListsTest, OfflineTapsOnRequestsSaySoAndOnNoticesDoNothing)
{
    openSystemMessages({message("r1", 1, {{"operate_type", "friend_request"}}), message("n2", 0, {{"notice_type", 4}})});
    Reachability::shared()->setForced(false);
    TestUi::tap(visibleRow("systemMessageRow0_0"));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    TestUi::answerAlert(0);
    TestUi::tap(visibleRow("systemMessageRow1_0"));
    EXPECT_FALSE(TestUi::shownAlert());
    EXPECT_TRUE(requestsTo(kTopicDetail).isEmpty());
    Reachability::shared()->setForced(true);
}

TEST_F(MessageListsTest, SystemMessagesPictures)
{
    for (int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window.resize(320, height);
        QuenvarUserDefault::SaveNoticeList(std::nullopt);
        openSystemMessages({message("r1", 1, {{"operate_type", "friend_request"}, {"view_flag", 0}}),
                            message("r2", 1, {{"operate_type", "family_request"}, {"content", QStringLiteral("请求添加您为家人")}}),
                            message("n3", 0, {{"notice_type", 4}, {"content", QStringLiteral("回复了您的话题")}}),
                            message("n4", 0, {{"content", QStringLiteral("您已成功加入圈子")}})},
                           1);
        TestUi::saveScreenshot(&window, height == 568 ? "system_messages" : "system_messages_480");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

class PersonalMessagesTest : public MessageListsTest
{
protected:
    static QVariantMap privateMessage(const QString& name, const QString& text, int secondsAgo = 30)
    {
        return {{"message_user_name", name},
                {"created_at", QDateTime::currentDateTime().addSecs(-secondsAgo).toString("yyyy-MM-dd HH:mm:ss")},
                {"private_last", text}};
    }
    void answerPage(int page, const QVariantList& list)
    {
        server.on("GET", kMessageList, ScriptedReply::envelope(20000, QVariantMap{{"page", page}, {"question_list", list}}));
    }
    MyPersonalMessagesViewController* openList()
    {
        personal = new MyPersonalMessagesViewController;
        personal->setTitle("会员私信");
        push(personal);
        [&] { QTRY_VERIFY(!personal->isRequesting()); }();
        return personal;
    }

    QPointer<MyPersonalMessagesViewController> personal;
};

TEST_F(PersonalMessagesTest, PagesFollowTheServersPageNumberAndAnEmptyPageChangesNothing)
{
    answerPage(1, {privateMessage("zhang", "你好"), privateMessage("li", "明天跑步吗", 7200)});
    openList();
    ASSERT_EQ(personal->dataArray().size(), 2);
    auto* cell = qobject_cast<PersonalMessagesCell*>(visibleRow("personalMessageRow0"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(TestUi::text(cell->name()), "zhang");
    EXPECT_EQ(TestUi::text(cell->time()), "刚刚");
    EXPECT_EQ(TestUi::text(cell->content()), "你好");

    answerPage(3, {privateMessage("wang", "收到")});
    personal->footer()->beginRefreshing();
    QTRY_COMPARE(personal->dataArray().size(), 3);
    EXPECT_EQ(fieldOf(server.lastRequest(), "page"), "2");
    EXPECT_EQ(personal->currentPage(), 3);

    answerPage(4, {});
    personal->footer()->beginRefreshing();
    QTRY_VERIFY(!personal->isRequesting() && requestsTo(kMessageList).size() == 3);
    EXPECT_EQ(fieldOf(server.lastRequest(), "page"), "4");
    EXPECT_EQ(personal->dataArray().size(), 3);
    EXPECT_FALSE(TestUi::shownAlert());

    // An empty refresh keeps the rows.
    answerPage(1, {});
    personal->header()->beginRefreshing();
    QTRY_VERIFY(TestUi::shownAlert());
    EXPECT_EQ(TestUi::alertMessage(), "没有历史私信！");
    EXPECT_EQ(personal->dataArray().size(), 3);
}

TEST_F(PersonalMessagesTest, NoMessagesSaysSoAndAPullWhileLoadingSendsNothing)
{
    server.on("GET", kMessageList, ScriptedReply::envelope(20000, QVariantMap{{"page", 1}, {"question_list", QVariantList()}}).after(400));
    personal = new MyPersonalMessagesViewController;
    push(personal);
    EXPECT_TRUE(personal->isRequesting());
    personal->header()->beginRefreshing();
    EXPECT_FALSE(personal->header()->isRefreshing()) << "back to rest at once";
    QTRY_VERIFY(TestUi::shownAlert());
    EXPECT_EQ(TestUi::alertMessage(), "没有历史私信！");
    EXPECT_EQ(requestsTo(kMessageList).size(), 1);
    TestUi::answerAlert(0);

    Reachability::shared()->setForced(false);
    personal->footer()->beginRefreshing();
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_FALSE(personal->footer()->isRefreshing());
    Reachability::shared()->setForced(true);
}

TEST_F(PersonalMessagesTest, ARowOpensTheChatWithItsPartner)
{
    answerPage(1, {privateMessage("zhang", "你好")});
    openList();
    TestUi::tap(visibleRow("personalMessageRow0"));
    TestUi::settle();
    auto* chat = qobject_cast<ChatViewController*>(stack->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->chatter(), "zhang");
    EXPECT_EQ(chat->title(), "zhang");
    EXPECT_EQ(chat->isAdmin(), "0");
    EXPECT_FALSE(chat->isChatGroup());
}

TEST_F(PersonalMessagesTest, PersonalMessagesPictures)
{
    for (int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window.resize(320, height);
        answerPage(1, {privateMessage("zhang", "你好，今天的体脂怎么样？"), privateMessage("li", "明天一起跑步吗", 7200),
                       privateMessage("wang", "收到，谢谢", 200000)});
        openList();
        TestUi::saveScreenshot(&window, height == 568 ? "personal_messages" : "personal_messages_480");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

} // namespace
