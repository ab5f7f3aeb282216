#include "CircleAdminFixture.h"

#include "community/admin/MainCell.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "community/admin/ManagerGategoryAddGroupViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "ui/Destinations.h"

#include <QPushButton>
#include <QTest>

namespace {

const QString kGroupCreateEndpoint = QStringLiteral("healths/member_group_create.json");
const QString kProfileEndpoint = QStringLiteral("healths/user_detail.json");

QVariantMap member(const QString& name, int userId)
{
    return {{"account_name", name}, {"user_id", userId}, {"avatar", ""},
            {"username_im", QStringLiteral("quenvar%1").arg(userId)}};
}

QVariantList groupNames()
{
    return {QVariantList{QVariantMap{{"member_category_name", "全部会员"}}, member("amy", 7), member("bob", 8),
                         member("cy", 9)},
            QVariantList{QVariantMap{{"member_category_name", "跑团"}}, member("bob", 8)},
            QVariantList{QVariantMap{{"member_category_name", "空组"}}}};
}

class MemberGroupsScreenTest : public CircleAdminFixture
{
protected:
    ManagerCategoryPersonViewController* showGroups(const QVariantList& groups)
    {
        auto* page = new ManagerCategoryViewController;
        page->setDataSourceForPerson(groups);
        pushOnOpener(page);
        container = page;
        return qobject_cast<ManagerCategoryPersonViewController*>(page->childAt(0));
    }

    QWidget* header(ManagerCategoryPersonViewController* person, int section)
    {
        return TestUi::findWidget(person, QStringLiteral("groupToggle_%1").arg(section));
    }

    void tapMemberRow(ManagerCategoryPersonViewController* person, int section, int row)
    {
        QWidget* cell = TestUi::findWidget(person, QStringLiteral("member_%1_%2").arg(section).arg(row));
        ASSERT_NE(cell, nullptr);
        // On the name, away from the "会话" button.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(120, 30));
        TestUi::settle();
    }

    QPointer<ManagerCategoryViewController> container;
};

} // namespace

TEST_F(MemberGroupsScreenTest, GroupsOpenAndCloseIndependently)
{
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    ASSERT_NE(person, nullptr);
    TableView* table = person->tableView();
    EXPECT_EQ(table->numberOfSections(), 4);
    for (int section = 0; section < 4; ++section)
        EXPECT_EQ(table->numberOfRows(section), 0) << "every group starts closed";
    EXPECT_NE(TestUi::findWidget(TestUi::findWidget(person, "groupHeader_0"), "arrowRight"), nullptr);

    ASSERT_TRUE(TestUi::tap(header(person, 0)));
    ASSERT_TRUE(TestUi::tap(header(person, 1)));
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(table->numberOfRows(1), 1);
    EXPECT_NE(TestUi::findWidget(TestUi::findWidget(person, "groupHeader_0"), "arrowDown"), nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(TestUi::findWidget(person, "member_0_1"), "nameLabel")), "bob");
    ASSERT_TRUE(TestUi::tap(header(person, 2)));
    EXPECT_EQ(table->numberOfRows(2), 0) << "a group of only its header has no rows";
    TestUi::saveScreenshot(window.get(), "member_groups_open");

    ASSERT_TRUE(TestUi::tap(header(person, 0)));
    EXPECT_EQ(table->numberOfRows(0), 0);
    EXPECT_EQ(table->numberOfRows(1), 1);
    EXPECT_EQ(person->selectedArr(), (QStringList{"1", "2"}));
}

TEST_F(MemberGroupsScreenTest, TheContainerKeepsItsTabsAndAsksForASearchText)
{
    showGroups({});
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->title(), "会员管理");
    ViewController* person = container->childAt(0);
    EXPECT_EQ(container->currentSelectedController(), person);
    EXPECT_EQ(container->optionBar()->selectedIndex(), 0);
    EXPECT_EQ(qobject_cast<ManagerCategoryPersonViewController*>(person)->tableView()->numberOfSections(), 1);

    container->optionBar()->setSelectedIndex(1);
    container->clickOneOptionBarItem(1);
    EXPECT_EQ(container->currentSelectedController(), container->childAt(1));
    EXPECT_FALSE(person->isVisible());
    container->clickOneOptionBarItem(0);
    EXPECT_EQ(container->currentSelectedController(), person) << "the same child comes back";

    container->searchField()->setFocus();
    QTest::keyClick(container->searchField(), Qt::Key_Return);
    EXPECT_EQ(TestUi::alertMessage(), "请输入想要搜索的内容！");
    EXPECT_FALSE(container->searchField()->hasFocus());
}

TEST_F(MemberGroupsScreenTest, AddGroupGetsEachMemberOnceAndSendsTheChosen)
{
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    ASSERT_TRUE(TestUi::tap(header(person, 3)));
    auto* add = qobject_cast<ManagerGategoryAddGroupViewController*>(topScreen());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->title(), "增加分组");
    EXPECT_EQ(add->dataSourceGroup(), (QStringList{"全部会员", "跑团", "空组"}));
    ASSERT_EQ(add->members().size(), 3) << "bob stands in two groups and is offered once";
    TestUi::saveScreenshot(window.get(), "member_groups_add_group");

    answer("POST", apiPath(kGroupCreateEndpoint), QVariantMap{{"groip_name", "减脂"}});
    TestUi::type(add->nameField(), QStringLiteral("减脂"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(add, "choice_0")));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(add, "choice_2")));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "rightBarButton")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == container; }));
    const QList<RecordedRequest> sent = requestsTo(apiPath(kGroupCreateEndpoint));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().field("user_id"), "1024");
    EXPECT_EQ(sent.first().field("groip_name"), "减脂");
    EXPECT_EQ(sent.first().fieldValues("request_user_id[]"), (QStringList{"7", "9"}));

    // The new group is there at once, before "增加分组", and holds the chosen members.
    EXPECT_EQ(person->groups().titleDataArray(), (QStringList{"全部会员", "跑团", "空组", "减脂", "增加分组"}));
    EXPECT_EQ(person->tableView()->numberOfSections(), 5);
    ASSERT_TRUE(TestUi::tap(header(person, 3)));
    ASSERT_EQ(person->tableView()->numberOfRows(3), 2);
    EXPECT_EQ(person->groups().rowsOfGroup(3).at(0).toMap().value("userid").toString(), "7");
}

TEST_F(MemberGroupsScreenTest, AFailedNewGroupStaysWithItsMessage)
{
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    person->openAddGroupPage();
    auto* add = qobject_cast<ManagerGategoryAddGroupViewController*>(topScreen());
    ASSERT_NE(add, nullptr);
    refuse("POST", apiPath(kGroupCreateEndpoint), "服务器错误", 50000);
    TestUi::type(add->nameField(), QStringLiteral("新组"));
    add->save();
    ASSERT_TRUE(waitUntil([&] { return !add->isBusy(); }));
    EXPECT_EQ(TestUi::alertMessage(), "增加分组失败，请检查网络后重试！");
    EXPECT_EQ(topScreen(), add);
    EXPECT_EQ(person->groups().titleDataArray().size(), 4) << "no group without the server's word";
}

TEST_F(MemberGroupsScreenTest, TalkOpensAChatWithTheRowsMember)
{
    QStringList opened;
    Destinations::chat.install([&](const QString& chatter, const QString& title, const QString& isAdmin) {
        opened << chatter << title << isAdmin;
        return DestinationPlaceholder::titled(title);
    });
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    ASSERT_TRUE(TestUi::tap(header(person, 1)));
    QWidget* row = TestUi::findWidget(person, "member_1_0");
    ASSERT_NE(row, nullptr);
    auto* talk = TestUi::find<Button>(row, "talkButton");
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->tag(), 8);
    ASSERT_TRUE(TestUi::tap(talk));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != container; })) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(opened, (QStringList{"quenvar8", "bob", "0"})) << "written to at his chat account, titled by his name";
}

TEST_F(MemberGroupsScreenTest, AMemberTheServerGaveNoChatAccountIsNotWrittenToByName)
{
    QStringList opened;
    Destinations::chat.install([&](const QString& chatter, const QString& title, const QString&) {
        opened << chatter << title;
        return DestinationPlaceholder::titled(title);
    });
    // cy, the third of the first group, came without one.
    QVariantList groups = groupNames();
    QVariantList everyone = groups.first().toList();
    QVariantMap cy = everyone.at(3).toMap();
    cy.remove("username_im");
    everyone[3] = cy;
    groups[0] = everyone;
    ManagerCategoryPersonViewController* person = showGroups(groups);
    ASSERT_TRUE(TestUi::tap(header(person, 0)));
    QWidget* row = TestUi::findWidget(person, "member_0_2");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(row, "talkButton")));
    TestUi::settle();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(topScreen(), container);
    EXPECT_EQ(TestUi::alertMessage(), "暂时无法给对方发消息！");
    TestUi::dismissAlerts();
}

TEST_F(MemberGroupsScreenTest, MemberMenuAndGroupMenuPointAtTheRow)
{
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    ASSERT_TRUE(TestUi::tap(header(person, 0)));
    tapMemberRow(person, 0, 1);
    PopupMenu* menu = person->shownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->titles(), (QStringList{"我想要..", "查看个人资料", "查看测量数据", "查看参与的话题", "查看历史提问", "重新分组"}));
    EXPECT_EQ(person->currentUserID(), 8);
    const QRect rowRect = person->tableView()->rectForRow(IndexPath{0, 1});
    const QPoint rowTopInPage = person->tableView()->mapTo(person, rowRect.topLeft());
    EXPECT_EQ(person->menuRect(), QRect(40, rowTopInPage.y() + 10, 10, 10));
    EXPECT_EQ(menu->pointerTip().x(), person->mapTo(window.get(), person->menuRect().center()).x());
    TestUi::saveScreenshot(window.get(), "member_groups_menu");

    // The heading cannot be chosen.
    QTest::mouseClick(menu->rowButton(0), Qt::LeftButton);
    TestUi::settle();
    EXPECT_EQ(person->shownMenu(), menu);

    ASSERT_TRUE(TestUi::tap(menu->rowButton(5)));
    PopupMenu* groupMenu = person->shownMenu();
    ASSERT_NE(groupMenu, nullptr);
    ASSERT_NE(groupMenu, menu);
    EXPECT_EQ(groupMenu->titles(), (QStringList{"全部会员", "跑团", "空组", "增加分组"}));
    const QPoint anchorInWindow = person->mapTo(window.get(), QPoint(60, person->menuRect().bottom() + 1 + 10));
    EXPECT_EQ(groupMenu->pointerTip().x(), anchorInWindow.x()) << "x 60, not the row menu's x plus 50";
    EXPECT_LE(qAbs(groupMenu->card()->geometry().top() - anchorInWindow.y()), 4);
    TestUi::saveScreenshot(window.get(), "member_groups_group_menu");
    ASSERT_TRUE(TestUi::tap(groupMenu->rowButton(3)));
    EXPECT_NE(qobject_cast<ManagerGategoryAddGroupViewController*>(topScreen()), nullptr);
}

TEST_F(MemberGroupsScreenTest, OneProfileRequestAtATime)
{
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    answer("GET", apiPath(kProfileEndpoint), QVariantMap{{"user_id", 9}}, 600);
    ASSERT_TRUE(TestUi::tap(header(person, 0)));
    tapMemberRow(person, 0, 2);
    ASSERT_TRUE(TestUi::tap(person->shownMenu()->rowButton(1)));
    ASSERT_TRUE(person->isBusy());
    tapMemberRow(person, 0, 0);
    ASSERT_TRUE(TestUi::tap(person->shownMenu()->rowButton(1)));
    ASSERT_TRUE(waitUntil([&] { return !person->isBusy(); }));
    TestUi::settle();
    const QList<RecordedRequest> sent = requestsTo(apiPath(kProfileEndpoint));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().field("my_id"), "1024");
    EXPECT_EQ(sent.first().field("user_id"), "9");

    setReachable(false);
    tapMemberRow(person, 0, 0);
    ASSERT_TRUE(TestUi::tap(person->shownMenu()->rowButton(1)));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(requestsTo(apiPath(kProfileEndpoint)).size(), 1);
}

TEST_F(MemberGroupsScreenTest, GroupsWithAMenuOnTheSmallScreen)
{
    useScreenHeight(480);
    ManagerCategoryPersonViewController* person = showGroups(groupNames());
    ASSERT_TRUE(TestUi::tap(header(person, 0)));
    EXPECT_EQ(person->tableView()->height(), 336);
    tapMemberRow(person, 0, 2);
    ASSERT_NE(person->shownMenu(), nullptr);
    TestUi::saveScreenshot(window.get(), "member_groups_menu_480");
}
