// Two accounts on the real dev server program become friends through the people screens: one
// asks from the my page's add panel, the other answers on the asker's page, both see each other
// at their next relation download, change what they open and end the relation.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyListTableViewCell.h"
#include "chat/MySystemMessagesViewController.h"
#include "people/MyViewController.h"
#include "people/PurviewSwitchTable.h"
#include "people/SetPermissionsViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "store/DBFriend.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"
#include "store/SqliteDatabase.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

using TestUi::alertMessage;
using TestUi::dismissAlerts;

} // namespace

class RelationRoadsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        alice = signUp("13800000001", "alice");
        bob = signUp("13800000002", "bob");
    }
    void TearDown() override
    {
        dismissAlerts();
        window.reset();
        TestUi::settle();
    }

    QVariantMap signUp(const char* phone, const char* name)
    {
        return signUpOnDevServer({{"user_name", phone}, {"password", "pw-5678"}, {"account_name", name},
                                  {"birthday", "1990-01-01"}, {"height", "170"}, {"gender", "1"}});
    }
    // The phone now belongs to this account, as after its sign-in.
    void signInAs(const QVariantMap& user)
    {
        window.reset();
        TestUi::settle();
        QuenvarUserDefault::ClearAll();
        QuenvarDB().createDataBase();
        SignedInAccountStore::store(user, {});
        window = std::make_unique<Window>();
    }
    MyViewController* showMyPage()
    {
        page = new MyViewController;
        navigation = new QuenvarBaseUINavigationController(page);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        return page;
    }
    qint64 pendingRequestId()
    {
        SqliteDatabase db(QDir(data.path()).filePath("devserver.sqlite"));
        if (!db.open())
            return 0;
        SqliteResultSet rows = db.executeQuery("SELECT id FROM relation_requests WHERE status = 0 ORDER BY id DESC");
        return rows.next() ? rows.longLongForColumnIndex(0) : 0;
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<MyViewController> page;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QVariantMap alice;
    QVariantMap bob;
};

TEST_F(RelationRoadsTest, AFriendRequestAnsweredOnTheAskersPageShowsOnBothSidesUntilDeleted)
{
    // Alice asks for bob by his phone number.
    signInAs(alice);
    showMyPage();
    TestUi::tap(TestUi::find(window.get(), "addButton"));
    TestUi::tap(TestUi::find(page->addMenu(), "addMenuItem2"));
    TestUi::settle();
    ASSERT_NE(page->addPanel(), nullptr);
    QTest::qWait(BackdropView::liftDuration + 50);
    TestUi::type(page->addTextField(), "13800000002");
    TestUi::tap(TestUi::find(page->addPanel(), "confirmAddButton"));
    ASSERT_TRUE(waitUntil([] { return alertMessage() == "您的申请已提交，请耐心等待！"; })) << alertMessage().toStdString();
    dismissAlerts();
    const qint64 requestId = pendingRequestId();
    ASSERT_GT(requestId, 0);

    // Bob answers on alice's page, opened from his message list.
    signInAs(bob);
    auto* list = new MySystemMessagesViewController;
    navigation = new QuenvarBaseUINavigationController(list);
    window->setRootViewController(navigation);
    window->show();
    // The list fetches the waiting request itself.
    ASSERT_TRUE(waitUntil([&] { return list->pendingMessages().size() == 1; }));
    TestUi::settle();
    auto* answering = new FamilyAndFriendInfoViewController;
    answering->setType("3");
    answering->setGoType(1);
    answering->setMessageID(QString::number(requestId));
    answering->setFamilyInfo({{"serverID", alice.value("id")}, {"account_name", "alice"}});
    answering->setPurview({QVariantMap{{"flag", "my_info"}, {"value", "1"}}, QVariantMap{{"flag", "my_topic"}, {"value", "1"}},
                           QVariantMap{{"flag", "my_measuring"}, {"value", "0"}}});
    navigation->pushViewController(answering, false);
    TestUi::settle();
    TestUi::tap(TestUi::find(answering, "agreeButton"));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == list; })) << alertMessage().toStdString();
    EXPECT_TRUE(list->pendingMessages().isEmpty());

    // Bob's my page lists alice as a friend; her page opens from the row with what she opened.
    showMyPage();
    TestUi::tap(TestUi::find(page, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == 1; }));
    auto* row = qobject_cast<MyListTableViewCell*>(page->tableView()->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->userNameLabel()->text(), "alice");
    EXPECT_EQ(page->friendLabel()->text(), "好友(1)");
    TestUi::tap(row);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<FamilyAndFriendInfoViewController*>(navigation->topViewController()); }));
    auto* profile = qobject_cast<FamilyAndFriendInfoViewController*>(navigation->topViewController());
    EXPECT_EQ(profile->type(), "2");
    ASSERT_EQ(profile->entryRows().size(), 4) << "alice opened her profile, topics and notices to bob, not her measurements";

    // Bob closes his topics to alice.
    TestUi::tap(profile->permissionsRow());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<SetPermissionsViewController*>(navigation->topViewController()); }));
    auto* permissions = qobject_cast<SetPermissionsViewController*>(navigation->topViewController());
    ASSERT_EQ(permissions->tableView()->numberOfRows(0), 5);
    TestUi::tap(permissions->tableView()->cellForRow({0, 2}));
    TestUi::tap(TestUi::find(permissions, "sureButton"));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == profile; })) << alertMessage().toStdString();
    navigation->popViewController(false);
    TestUi::settle();

    // Alice now sees bob as her friend; then she ends the friendship.
    signInAs(alice);
    showMyPage();
    TestUi::tap(TestUi::find(page, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == 1; }));
    EXPECT_EQ(DBFriend().getAllFriends().value(0).accountName(), "bob");
    EXPECT_TRUE(page->tableView()->deleteRow({0, 0}));
    TestUi::answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == 0; })) << alertMessage().toStdString();
    EXPECT_EQ(page->friendLabel()->text(), "好友(0)");
}
