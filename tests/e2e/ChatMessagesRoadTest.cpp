// The system messages against the dev server program: a friend request reaches its receiver's
// list from the system tab's message button, is reported read, is answered on the asker's page
// and leaves the list.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "app/AppDelegate.h"
#include "chat/MySystemMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "platform/kit/Window.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteResultSet.h"
#include "system/SystemViewController.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/Ui.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool eventually(const std::function<bool()>& condition, int milliseconds = 8000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

class ChatMessagesRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        alice = signUpOnDevServer({{"user_name", "13800000041"}, {"password", "pw-5678"}, {"account_name", "alice"},
                                   {"birthday", "1990-01-01"}, {"height", "170"}, {"gender", "0"}});
        bob = signUpOnDevServer({{"user_name", "13800000042"}, {"password", "pw-5678"}, {"account_name", "bob"},
                                 {"birthday", "1990-01-01"}, {"height", "175"}, {"gender", "1"}});
    }
    void TearDown() override
    {
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
    }

    void signInAs(const QVariantMap& user)
    {
        window.reset();
        TestUi::settle();
        QuenvarUserDefault::ClearAll();
        QuenvarDB().createDataBase();
        SignedInAccountStore::store(user, {});
        window = std::make_unique<Window>();
    }

    qint64 scalar(const QString& sql)
    {
        SqliteDatabase db(QDir(data.path()).filePath("devserver.sqlite"));
        if (!db.open())
            return -1;
        SqliteResultSet rows = db.executeQuery(sql);
        return rows.next() ? rows.longLongForColumnIndex(0) : -1;
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QVariantMap alice;
    QVariantMap bob;
};

TEST_F(ChatMessagesRoadTest, AFriendRequestIsListedReportedReadAnsweredAndGone)
{
    // Alice asks for bob, as her add panel does.
    signInAs(alice);
    bool asked = false;
    QVariantMap request{{"terminal_user_session_key", alice.value("terminal_user_session_key")},
                        {"request_account_name", "13800000042"}, {"group_flag", "2"}, {"my_info", "1"},
                        {"my_measuring", "1"}, {"my_topic", "1"}, {"my_notice", "1"}, {"my_attention", "1"}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_familyAndFriend_send_request(
        request, [&](const QVariant&, const std::optional<ClientError>& error) {
            EXPECT_FALSE(error);
            asked = true;
        });
    ASSERT_TRUE(eventually([&] { return asked; }));

    // Bob opens his messages from the system tab.
    signInAs(bob);
    auto* tab = new SystemViewController;
    QPointer<QuenvarBaseUINavigationController> navigation = new QuenvarBaseUINavigationController(tab);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "messageButton")));
    ASSERT_TRUE(eventually([&] { return qobject_cast<MySystemMessagesViewController*>(navigation->topViewController()); }));
    auto* list = qobject_cast<MySystemMessagesViewController*>(navigation->topViewController());
    ASSERT_TRUE(eventually([&] { return list->pendingMessages().size() == 1 && !list->isBusy(); }))
        << server->log().toStdString();
    TestUi::settle();
    auto* row = qobject_cast<SystemMessagesCell*>(TestUi::findWidget(list, "systemMessageRow0_0"));
    ASSERT_TRUE(row);
    EXPECT_EQ(TestUi::text(row->name()), "alice");
    EXPECT_EQ(TestUi::text(row->content()), "请求添加您为好友");
    EXPECT_TRUE(row->readed()->isVisible());
    ASSERT_TRUE(eventually([&] { return scalar("SELECT COUNT(*) FROM notice_reads") == 1; }))
        << "listing it reported it read";

    // The row opens alice's page, answering her request.
    ASSERT_TRUE(TestUi::tap(row));
    ASSERT_TRUE(eventually([&] { return qobject_cast<FamilyAndFriendInfoViewController*>(navigation->topViewController()); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    auto* answering = qobject_cast<FamilyAndFriendInfoViewController*>(navigation->topViewController());
    EXPECT_EQ(answering->goType(), 1);
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::find(answering, "agreeButton")));
    ASSERT_TRUE(eventually([&] { return navigation->topViewController() == list; }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    TestUi::settle();
    EXPECT_TRUE(list->pendingMessages().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM relations"), 2) << "both sides are friends now";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM relation_requests WHERE status = 0"), 0);
}

} // namespace
