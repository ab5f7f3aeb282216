// The pages of a circle a user made: its members, its settings and its details, as its maker,
// a member and a newcomer use them.
#include "CircleScreenFixture.h"

#include "chat/ChatViewController.h"

#include "community/admin/MainCell.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CircleHomeHeadCell.h"
#include "community/circles/CreateMyCircleSettingController.h"
#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleDetailsViewControllerDelegate.h"
#include "community/circles/CreatedCircleHomeMemberViewController.h"
#include "community/circles/CreatedCircleHomeMember_InvisterViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "community/rules/CircleStates.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"

#include "support/Finger.h"
#include "ui/HeadImageCropper.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {

const QString kMembersPath = QStringLiteral("/api/v5/healths/user_club_member.json");
const QString kMemberDelPath = QStringLiteral("/api/v5/healths/user_club_member_del.json");
const QString kInviteListPath = QStringLiteral("/api/v5/healths/user_invite_list.json");
const QString kInviteSavePath = QStringLiteral("/api/v5/healths/user_invite_save.json");
const QString kEditPath = QStringLiteral("/api/v5/healths/user_club_edit.json");
const QString kDeletePath = QStringLiteral("/api/v5/healths/user_club_del.json");
const QString kPurviewListPath = QStringLiteral("/api/v5/healths/purview_list.json");
const QString kPurviewViewPath = QStringLiteral("/api/v5/healths/purview_view.json");
const QString kPurviewChangePath = QStringLiteral("/api/v5/healths/purview_change.json");

QVariantMap person(int id, const QString& name, int manageFlag = 0)
{
    return {{"user_id", id}, {"account_name", name}, {"avatar", ""}, {"gender", 1}, {"manage_flag", manageFlag}};
}

QVariantMap woman(int id, const QString& name)
{
    QVariantMap her = person(id, name);
    her.insert("gender", 0);
    return her;
}

// Counts what a details page reports.
class RecordingDetailsDelegate : public CreatedCircleDetailsViewControllerDelegate
{
public:
    void modifyBackgroundImageSuccess() override { ++modified; }
    void exitCreatedCircleSuccess() override { ++exited; }
    void applyJoinCreatedCircleSuccess() override { ++applied; }
    bool closesWithTheCircle() const override { return closes; }
    int modified = 0;
    int exited = 0;
    int applied = 0;
    bool closes = false;
};

class UserCirclePagesTest : public CircleScreenFixture
{
protected:
    static Circle userCircle(int status, int purview, int manageFlag = 0)
    {
        QVariantMap dic = circleDic(7, 0, status, purview, 3);
        dic.insert("club_name", "夜跑小分队");
        dic.insert("manage_flag", manageFlag);
        dic.insert("user_info", QVariantMap{{"user_id", 1024}, {"account_name", "阿明"}});
        dic.insert("username_im", "quenvar1024");
        return Circle(dic);
    }

    // The first page of the maker's circle, as the feed reads it.
    static QVariantMap makersFeedPage()
    {
        QVariantMap page = userCircle(4, 1, 1).toDic();
        page.insert("page", 1);
        page.insert("topic_list", QVariantList());
        return page;
    }
    // The maker's home on that first page, its feed shown.
    void openMakersHome(const QVariantMap& page, CreatedCircleHomeViewController*& home,
                        CreatedCircleHomePostsListViewController*& feed)
    {
        answer(kFeedPath, page);
        home = new CreatedCircleHomeViewController;
        home->setCircle(userCircle(4, 1, 1));
        pushOnOpener(home);
        feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
        ASSERT_NE(feed, nullptr);
        ASSERT_TRUE(waitUntil([&] { return feed->headCircle().has_value() && !feed->isBusy(); }));
        TestUi::settle();
    }

    void answerMembers(bool maker)
    {
        answer(kMembersPath, QVariantMap{{"manage_flag", maker ? 1 : 0},
                                         {"club_user_list", QVariantList{person(1024, "阿明", 1), person(2048, "小红"),
                                                                         person(4096, "大伟")}}});
    }

    CreatedCircleHomeMemberViewController* openMembers(bool maker)
    {
        answerMembers(maker);
        auto* members = new CreatedCircleHomeMemberViewController;
        members->setCircle(userCircle(4, 1, maker ? 1 : 0));
        pushOnOpener(members);
        EXPECT_TRUE(waitUntil([&] { return members->members().size() == 3 && !members->isBusy(); }));
        TestUi::settle();
        return members;
    }

    static QWidget* memberRow(CreatedCircleHomeMemberViewController* page, int index)
    {
        return page->tableView()->cellForRow({0, index});
    }

    // The maker's home of his circle, its feed answered with `firstPage`.
    CreatedCircleHomePostsListViewController* openMakersFeed(const QVariantMap& firstPage)
    {
        answer(kFeedPath, firstPage);
        auto* home = new CreatedCircleHomeViewController;
        home->setCircle(userCircle(4, 1, 1));
        pushOnOpener(home);
        return qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
    }

    CreatedCircleDetailsViewController* openDetails(const Circle& circle, int from,
                                                    CreatedCircleDetailsViewControllerDelegate* delegate = nullptr)
    {
        auto* details = new CreatedCircleDetailsViewController;
        details->setCircle(circle);
        details->setCreatedCircleDetailsFrom(from);
        details->setCreatedCircleDetailsViewControllerDelegate(delegate);
        pushOnOpener(details);
        return details;
    }
};

} // namespace

TEST_F(UserCirclePagesTest, MembersAreReadAgainEachTimeThePageIsShown)
{
    CreatedCircleHomeMemberViewController* members = openMembers(false);
    ASSERT_EQ(requestsTo(kMembersPath).size(), 1);
    EXPECT_EQ(requestsTo(kMembersPath).first().field("club_id"), "7");
    EXPECT_EQ(requestsTo(kMembersPath).first().field("user_id"), "1024");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(memberRow(members, 0), "nameLabel")), "阿明（圈主）");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(memberRow(members, 1), "nameLabel")), "小红");
    // A member removes nobody.
    EXPECT_EQ(TestUi::findWidget(memberRow(members, 1), "removeMemberButton"), nullptr);

    // Back on the page after another screen: asked again, and the new list shows.
    navigation->pushViewController(new ViewController, false);
    TestUi::settle();
    answer(kMembersPath, QVariantMap{{"manage_flag", 0}, {"club_user_list", QVariantList{person(1024, "阿明", 1)}}});
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kMembersPath).size() == 2 && members->members().size() == 1; }));

    // A refusal shows the server's words and keeps what was shown.
    refuse(kMembersPath, "你还不是该圈子的成员！");
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return !TestUi::alertMessage().isEmpty(); }));
    EXPECT_EQ(TestUi::alertMessage(), "你还不是该圈子的成员！");
    EXPECT_EQ(members->members().size(), 1);
}

TEST_F(UserCirclePagesTest, TheMakerRemovesAMemberAfterAQuestion)
{
    CreatedCircleHomeMemberViewController* members = openMembers(true);
    EXPECT_EQ(TestUi::findWidget(memberRow(members, 0), "removeMemberButton"), nullptr) << "not the maker himself";
    QWidget* remove = TestUi::findWidget(memberRow(members, 1), "removeMemberButton");
    ASSERT_NE(remove, nullptr);

    // "取消" sends nothing.
    ASSERT_TRUE(TestUi::tap(remove));
    EXPECT_EQ(TestUi::alertMessage(), "确定将小红移出圈子吗？");
    ASSERT_TRUE(TestUi::answerAlert(0));
    EXPECT_TRUE(requestsTo(kMemberDelPath).isEmpty());

    // A refusal leaves the member in the list.
    refuse(kMemberDelPath, "不能移除该成员！", "POST");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(memberRow(members, 1), "removeMemberButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "不能移除该成员！"; }));
    TestUi::dismissAlerts();
    EXPECT_EQ(members->members().size(), 3);

    answerPost(kMemberDelPath);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(memberRow(members, 1), "removeMemberButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 2 && !members->isBusy(); }));
    const RecordedRequest removed = requestsTo(kMemberDelPath).last();
    EXPECT_EQ(removed.field("club_id"), "7");
    EXPECT_EQ(removed.field("user_id"), "1024");
    EXPECT_EQ(removed.field("view_id"), "2048");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(memberRow(members, 1), "nameLabel")), "大伟");
}

TEST_F(UserCirclePagesTest, AMemberInvitesThePeopleHeChooses)
{
    CreatedCircleHomeMemberViewController* members = openMembers(true);
    answer(kInviteListPath,
           QVariantMap{{"group_names",
                        QVariantList{QVariantList{QVariantMap{{"member_category_name", "我的好友"}}},
                                     QVariantList{QVariantMap{{"member_category_name", "以前的成员"}}, person(31, "老张"),
                                                  woman(32, "小李")}}}});
    ASSERT_TRUE(TestUi::tap(members->inviteButton()));
    CreatedCircleHomeMember_InvisterViewController* invite = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (invite = qobject_cast<CreatedCircleHomeMember_InvisterViewController*>(topScreen())) != nullptr;
    }));
    TestUi::settle();
    // The empty group is left out.
    EXPECT_EQ(invite->tableView()->numberOfSections(), 1);
    EXPECT_FALSE(invite->emptyLabel()->isVisible());
    // Without head pictures of their own, a man and a woman show the heads of their genders.
    for (const auto& [row, head] : {std::pair{0, "common_headPortrait_male.png"}, std::pair{1, "common_headPortrait_female.png"}}) {
        auto* cell = qobject_cast<MainCell*>(invite->tableView()->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->headerphoto()->image(), ImageLibrary::imageNamed(QString::fromLatin1(head))) << head;
    }

    QWidget* send = invite->navigationItem()->rightBarButtonItem()->customView();
    ASSERT_TRUE(TestUi::tap(send));
    EXPECT_EQ(TestUi::alertMessage(), "请选择要邀请的人");
    TestUi::dismissAlerts();
    ASSERT_TRUE(TestUi::tap(invite->tableView()->cellForRow({0, 1})));
    EXPECT_EQ(invite->chosenIds(), QStringList{"32"});
    EXPECT_NE(TestUi::findWidget(invite->tableView()->cellForRow({0, 1}), "chosenMark"), nullptr);
    EXPECT_EQ(TestUi::findWidget(invite->tableView()->cellForRow({0, 0}), "chosenMark"), nullptr);

    // Once the phone hears the circle is gone (another page's refusal), nobody is invited into it.
    CircleStates::refused("7", "该圈子不存在！");
    ASSERT_TRUE(TestUi::tap(send));
    EXPECT_EQ(TestUi::alertMessage(), "该圈子不存在！");
    TestUi::dismissAlerts();
    EXPECT_TRUE(requestsTo(kInviteSavePath).isEmpty());
    EXPECT_EQ(topScreen(), invite);
    CircleStates::shown(Circle(QVariantMap{{"club_id", 7}, {"club_status", 4}}));

    answerPost(kInviteSavePath);
    ASSERT_TRUE(TestUi::tap(send));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == members; }));
    EXPECT_EQ(TestUi::alertMessage(), "邀请已发送！");
    const RecordedRequest sent = requestsTo(kInviteSavePath).first();
    EXPECT_EQ(sent.field("club_id"), "7");
    EXPECT_EQ(sent.field("club_name"), "夜跑小分队");
    EXPECT_EQ(sent.field("user_list"), "32");
}

TEST_F(UserCirclePagesTest, JoiningFromTheDetailsOpensAFreeCircleAndReportsARequest)
{
    const struct {
        const char* name;
        int purview;
        bool homeOpens;
        int reports;
    } cases[] = {{"a free circle opens its home", 1, true, 0}, {"by request: the opener hears of it", 2, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDetailsDelegate delegate;
        answerPost(kJoinExitPath);
        CreatedCircleDetailsViewController* details = openDetails(userCircle(1, c.purview), 1, &delegate);
        EXPECT_EQ(TestUi::text(details->nameLabel()), "夜跑小分队(C7)");
        EXPECT_EQ(TestUi::text(TestUi::findWidget(details, "circleDeclaration")), "第7个圈子：一起坚持，一起变好");
        ASSERT_NE(details->actionButton(), nullptr);
        ASSERT_TRUE(TestUi::tap(details->actionButton()));
        ASSERT_TRUE(waitUntil([&] { return topScreen() != details; }));
        EXPECT_EQ(requestsTo(kJoinExitPath).last().field("request_flag"), "1");
        EXPECT_EQ(requestsTo(kJoinExitPath).last().field("club_id"), "7");
        EXPECT_EQ(topScreen()->objectName() == "CreatedCircleHomeViewController", c.homeOpens);
        EXPECT_EQ(delegate.applied, c.reports);
        navigation->popToRootViewController(false);
        TestUi::settle();
    }
}

TEST_F(UserCirclePagesTest, LeavingFromTheDetailsReportsOrClosesTheCircle)
{
    for (bool insideTheCircle : {false, true}) {
        SCOPED_TRACE(insideTheCircle ? "opened from the circle's feed" : "opened from a list");
        RecordingDetailsDelegate delegate;
        delegate.closes = insideTheCircle;
        // The list (or the circle's home) under the details page.
        pushOnOpener(new ViewController);
        auto* details = new CreatedCircleDetailsViewController;
        details->setCircle(userCircle(4, 1));
        details->setCreatedCircleDetailsFrom(insideTheCircle ? 0 : 1);
        details->setCreatedCircleDetailsViewControllerDelegate(&delegate);
        navigation->pushViewController(details, false);
        TestUi::settle();
        ASSERT_EQ(details->actionButton()->objectName(), "exitCircleButton");
        answerPost(kJoinExitPath);
        ASSERT_TRUE(TestUi::tap(details->actionButton()));
        EXPECT_EQ(TestUi::alertMessage(), "您确定要退出该圈子吗？");
        ASSERT_TRUE(TestUi::answerAlert(1));
        ASSERT_TRUE(waitUntil([&] { return topScreen() != details; }));
        EXPECT_EQ(requestsTo(kJoinExitPath).last().field("request_flag"), "0");
        EXPECT_EQ(navigation->viewControllers().size(), insideTheCircle ? 1 : 2);
        EXPECT_EQ(delegate.exited, insideTheCircle ? 0 : 1);
        navigation->popToRootViewController(false);
        TestUi::settle();
    }
}

// The details write to the maker from everyone's page but his own and an invitation's, whose
// answer buttons stand there.
TEST_F(UserCirclePagesTest, TheDetailsOfferTheChatWithTheMakerToEveryoneElse)
{
    const struct {
        const char* who;
        Circle circle;
        int from;
        bool offersChat;
    } cases[] = {
        {"a member", userCircle(4, 1), 0, true},
        {"somebody outside, from a list", userCircle(1, 1), 1, true},
        {"the maker", userCircle(4, 1, 1), 0, false},
        {"somebody invited", userCircle(1, 2), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        CreatedCircleDetailsViewController* details = openDetails(c.circle, c.from);
        TestUi::settle();
        QWidget* contact = TestUi::findWidget(details, "contactButton");
        EXPECT_EQ(contact != nullptr && TestUi::isTappable(contact), c.offersChat);
        if (details->actionButton() && contact)
            EXPECT_GE(details->actionButton()->y(), contact->geometry().bottom()) << "the two stand one under the other";
        if (!c.offersChat)
            continue;
        ASSERT_TRUE(TestUi::tap(contact));
        auto* chat = qobject_cast<ChatViewController*>(topScreen());
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->chatter(), "quenvar1024");
        EXPECT_EQ(chat->title(), "夜跑小分队");
    }
}

TEST_F(UserCirclePagesTest, TheMakerEditsTheNameAndDeclaration)
{
    RecordingDetailsDelegate delegate;
    CreatedCircleDetailsViewController* details = openDetails(userCircle(4, 2, 1), 0, &delegate);
    ASSERT_NE(details->nameField(), nullptr);
    EXPECT_EQ(details->nameField()->text(), "夜跑小分队");

    // An empty name is refused before anything is sent.
    details->nameField()->clear();
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    EXPECT_EQ(TestUi::alertMessage(), "圈子名称不能为空！");
    TestUi::dismissAlerts();

    TestUi::type(details->nameField(), "晨跑小分队");
    details->declarationView()->setText("早上六点，公园门口");
    QVariantMap changed = userCircle(4, 2, 1).toDic();
    changed.insert("club_name", "晨跑小分队");
    changed.insert("description", "早上六点，公园门口");
    answerPost(kEditPath, changed);
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return delegate.modified == 1; }));
    const RecordedRequest edit = requestsTo(kEditPath).first();
    EXPECT_EQ(edit.field("club_id"), "7");
    EXPECT_EQ(edit.field("club_name"), "晨跑小分队");
    EXPECT_EQ(edit.field("description"), "早上六点，公园门口");
    EXPECT_EQ(edit.field("club_purview"), "2");
    EXPECT_TRUE(edit.field("user_id").isEmpty());
    EXPECT_TRUE(edit.field("back_images").isEmpty()) << "no new background was chosen";
    EXPECT_EQ(TestUi::text(details->nameLabel()), "晨跑小分队(C7)");
    EXPECT_EQ(TestUi::alertMessage(), "圈子资料已保存！");
}

TEST_F(UserCirclePagesTest, TheMakersNewBackgroundIsUploadedBeforeTheEditAndOnlyThen)
{
    AppSettings::set(QStringLiteral("cloud-upload"), server->url(QStringLiteral("/upload")));
    answer(QStringLiteral("/api/v5/files/uptoken.json"), QVariantMap{{"uptoken", "circle-token"}});
    server->on("POST", QStringLiteral("/upload"), ScriptedReply::json(QVariantMap{{"error", "bad token"}}, 401));
    RecordingDetailsDelegate delegate;
    CreatedCircleDetailsViewController* details = openDetails(userCircle(4, 1, 1), 0, &delegate);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(details, "changeBackImageButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));  // 从相册中选取
    ImagePickerController* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = qobject_cast<ImagePickerController*>(details->presentedViewController())); }));
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    picker->pick(photo);
    HeadImageCropper* cropper = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cropper = qobject_cast<HeadImageCropper*>(details->presentedViewController())); }));
    cropper->confirm();
    ASSERT_TRUE(waitUntil([&] { return details->presentedViewController() == nullptr; }));
    TestUi::settle();
    const QImage shown = details->backImageView()->image();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_TRUE(middle.blue() > 240 && middle.red() < 20 && middle.green() < 20) << "the new picture shows at once";

    // A failed upload sends no edit: the circle never loses its background to a half change.
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return !details->isBusy() && !TestUi::alertMessage().isEmpty(); }));
    EXPECT_EQ(TestUi::alertMessage(), "图片上传失败，请重试！");
    EXPECT_TRUE(requestsTo(kEditPath).isEmpty());
    EXPECT_EQ(delegate.modified, 0);
    TestUi::dismissAlerts();

    server->on("POST", QStringLiteral("/upload"), ScriptedReply::json(QVariantMap{{"key", "circles/bg2"}}));
    QVariantMap changed = userCircle(4, 1, 1).toDic();
    changed.insert("back_images", server->url(QStringLiteral("/files/circles/bg2")));
    answerPost(kEditPath, changed);
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return delegate.modified == 1; }));
    EXPECT_EQ(requestsTo(kEditPath).first().field("back_images"), "circles/bg2");
}

TEST_F(UserCirclePagesTest, SettingsDeleteForTheMakerAndPermissionsForAMember)
{
    // The maker deletes the circle, after a question, and is back at the root.
    pushOnOpener(new ViewController);
    auto* makers = new CreateMyCircleSettingController;
    makers->setCircle(userCircle(4, 1, 1));
    navigation->pushViewController(makers, false);
    TestUi::settle();
    ASSERT_EQ(makers->actionButton()->objectName(), "deleteCircleButton");
    EXPECT_TRUE(requestsTo(kPurviewListPath).isEmpty());
    answerPost(kDeletePath);
    ASSERT_TRUE(TestUi::tap(makers->actionButton()));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_EQ(requestsTo(kDeletePath).first().field("club_id"), "7");
    EXPECT_EQ(requestsTo(kDeletePath).first().field("user_id"), "1024");
    TestUi::dismissAlerts();

    // A member sees what he opened and changes it with a switch.
    answer(kPurviewListPath,
           QVariantMap{{"purview_list", QVariantList{QVariantMap{{"flag", "my_info"}, {"name", "个人资料"}, {"value", 1},
                                                                 {"select_flag", 1}},
                                                     QVariantMap{{"flag", "my_measuring"}, {"name", "测量数据"}, {"value", 0},
                                                                 {"select_flag", 0}}}}});
    answer(kPurviewViewPath, QVariantMap{{"purview", QVariantList{QVariantMap{{"flag", "my_measuring"}, {"value", 1}}}}});
    auto* members = new CreateMyCircleSettingController;
    members->setCircle(userCircle(4, 1));
    pushOnOpener(members);
    ASSERT_TRUE(waitUntil([&] { return members->purviewSwitches().size() == 2 && !members->isBusy(); }));
    EXPECT_EQ(members->actionButton()->objectName(), "exitCircleButton");
    EXPECT_EQ(requestsTo(kPurviewListPath).first().field("request_flag"), "4");
    EXPECT_EQ(requestsTo(kPurviewViewPath).first().field("request_flag"), "club");
    EXPECT_EQ(requestsTo(kPurviewViewPath).first().field("club_id"), "7");
    Switch* required = members->purviewSwitches().at(0);
    Switch* measuring = members->purviewSwitches().at(1);
    EXPECT_TRUE(required->isOn());
    EXPECT_FALSE(required->isEnabled());
    EXPECT_TRUE(measuring->isOn());
    answerPost(kPurviewChangePath);
    ASSERT_TRUE(TestUi::tap(measuring));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kPurviewChangePath).size() == 1; }));
    const RecordedRequest change = requestsTo(kPurviewChangePath).first();
    EXPECT_EQ(change.field("request_flag"), "club");
    EXPECT_EQ(change.field("club_id"), "7");
    EXPECT_EQ(change.field("my_measuring"), "0");
    EXPECT_EQ(change.field("my_info"), "1");
}

TEST_F(UserCirclePagesTest, AskingToJoinFromTheSettingsTellsTheRankingTheUserCameFrom)
{
    answer(kListPath, QVariantMap{{"page", 1}, {"club_list", QVariantList{circleDic(7, 0, 1, 2)}}});
    auto* list = new AddCircleListViewController;
    pushOnOpener(list);
    PopularCircleRankingViewController* week = list->weekChart();
    ASSERT_TRUE(waitUntil([&] { return week->list().rows().size() == 1 && !week->isBusy(); }));
    // The details of the row mark it as the one chosen.
    answer(kDetailPath, circleDic(7, 0, 1, 2));
    auto* cell = qobject_cast<AddCirclePopularViewCell*>(week->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(TestUi::tap(cell->detailsButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleDetailsViewController*>(topScreen()) != nullptr; }));

    answer(kPurviewListPath, QVariantMap{{"purview_list", QVariantList{QVariantMap{{"flag", "my_info"}, {"name", "个人资料"},
                                                                                   {"value", 1}, {"select_flag", 0}}}}});
    auto* settings = new CreateMyCircleSettingController;
    settings->setCircle(Circle(circleDic(7, 0, 1, 2)));
    navigation->pushViewController(settings, false);
    ASSERT_TRUE(waitUntil([&] { return settings->purviewSwitches().size() == 1 && !settings->isBusy(); }));
    ASSERT_EQ(settings->actionButton()->objectName(), "joinCircleButton");
    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(settings->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == list; }));
    EXPECT_EQ(requestsTo(kJoinExitPath).first().field("my_info"), "1");
    TestUi::settle();
    auto* row = qobject_cast<AddCirclePopularViewCell*>(week->tableView()->cellForRow({0, 0}));
    EXPECT_EQ(row->joinButton()->title(), "已请求");
}

TEST_F(UserCirclePagesTest, JoiningAFreeCircleFromTheSettingsOpensItsHome)
{
    answer(kPurviewListPath, QVariantMap{{"purview_list", QVariantList()}});
    answerPost(kJoinExitPath);
    auto* settings = new CreateMyCircleSettingController;
    settings->setCircle(userCircle(1, 1));
    pushOnOpener(settings);
    ASSERT_TRUE(waitUntil([&] { return !settings->isBusy() && !requestsTo(kPurviewListPath).isEmpty(); }));
    ASSERT_EQ(settings->actionButton()->objectName(), "joinCircleButton");
    ASSERT_TRUE(TestUi::tap(settings->actionButton()));
    CreatedCircleHomeViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(topScreen())); }));
    EXPECT_EQ(home->circle().circleStatus(), 4);
    EXPECT_EQ(home->circle().memberCount(), 4);
}

TEST_F(UserCirclePagesTest, TheFeedsHeadOpensTheDetailsAndTheyAnswerToTheFeed)
{
    QVariantMap page = makersFeedPage();
    CreatedCircleHomeViewController* home = nullptr;
    CreatedCircleHomePostsListViewController* feed = nullptr;
    ASSERT_NO_FATAL_FAILURE(openMakersHome(page, home, feed));
    auto* head = qobject_cast<CircleHomeHeadCell*>(feed->tableView()->cellForRow({0, 0}));
    ASSERT_NE(head, nullptr);
    answer(kDetailPath, userCircle(4, 1, 1).toDic());
    Finger::tapAt(head, QPoint(60, 40));
    CreatedCircleDetailsViewController* details = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topScreen())); }));
    EXPECT_EQ(details->createdCircleDetailsFrom(), 0);

    // The maker's saved change shows in the feed's head: it asks for its first page again.
    const int asked = requestsTo(kFeedPath).size();
    QVariantMap renamed = userCircle(4, 1, 1).toDic();
    renamed.insert("club_name", "晨跑小分队");
    answerPost(kEditPath, renamed);
    page.insert("club_name", "晨跑小分队");
    answer(kFeedPath, page);
    details->nameField()->clear();
    TestUi::type(details->nameField(), "晨跑小分队");
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kFeedPath).size() > asked && feed->headCircle()->clubName() == "晨跑小分队"; }));
}

TEST_F(UserCirclePagesTest, AChangeMadeFromTheSettingsShowsInTheMakersHomeAlsoWhenAnsweredAfterLeaving)
{
    QVariantMap page = makersFeedPage();
    CreatedCircleHomeViewController* home = nullptr;
    CreatedCircleHomePostsListViewController* feed = nullptr;
    ASSERT_NO_FATAL_FAILURE(openMakersHome(page, home, feed));

    // ⚙, "编辑圈子资料", a new name saved; the maker goes back before the server has answered.
    answer(kPurviewListPath, QVariantMap{{"purview_list", QVariantList()}});
    ASSERT_TRUE(TestUi::tap(home->navigationItem()->rightBarButtonItem()->customView()));
    ViewController* settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = qobject_cast<CreateMyCircleSettingController*>(topScreen())); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(settings, "circleDetailsRow")));
    QPointer<CreatedCircleDetailsViewController> details;
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topScreen())); }));
    TestUi::settle();
    QVariantMap renamed = userCircle(4, 1, 1).toDic();
    renamed.insert("club_name", "晨跑小分队");
    renamed.insert("back_images", "http://127.0.0.1:1/new-back.png");
    answerPost(kEditPath, renamed, 800);
    page.insert("club_name", "晨跑小分队");
    page.insert("back_images", "http://127.0.0.1:1/new-back.png");
    answer(kFeedPath, page);
    details->nameField()->clear();
    TestUi::type(details->nameField(), "晨跑小分队");
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    navigation->popToViewController(home, false);
    TestUi::settle();
    ASSERT_TRUE(details.isNull());

    ASSERT_TRUE(waitUntil([&] { return feed->headCircle()->clubName() == "晨跑小分队" && !feed->isBusy(); }, 10000));
    TestUi::settle();
    EXPECT_EQ(feed->headCircle()->backImages(), "http://127.0.0.1:1/new-back.png");
    EXPECT_EQ(home->circle().clubName(), "晨跑小分队");
    EXPECT_EQ(TestUi::shownAlert(), nullptr) << "the saved note went with its page";
}

TEST_F(UserCirclePagesTest, ASecondEditFromTheSettingsStartsFromTheFirstOnesSavedCircle)
{
    QVariantMap page = makersFeedPage();
    CreatedCircleHomeViewController* home = nullptr;
    CreatedCircleHomePostsListViewController* feed = nullptr;
    ASSERT_NO_FATAL_FAILURE(openMakersHome(page, home, feed));

    answer(kPurviewListPath, QVariantMap{{"purview_list", QVariantList()}});
    ASSERT_TRUE(TestUi::tap(home->navigationItem()->rightBarButtonItem()->customView()));
    ViewController* settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = qobject_cast<CreateMyCircleSettingController*>(topScreen())); }));
    TestUi::settle();
    const auto openDetailsFromSettings = [&]() -> CreatedCircleDetailsViewController* {
        // The home under it reads the circle again after an edit, behind its loading sign.
        waitUntil([&] { return !static_cast<CreateMyCircleSettingController*>(settings)->isBusy() && !feed->isBusy(); });
        TestUi::settle();
        if (!TestUi::tap(TestUi::findWidget(settings, "circleDetailsRow")))
            return nullptr;
        CreatedCircleDetailsViewController* details = nullptr;
        waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topScreen())); });
        TestUi::settle();
        return details;
    };

    CreatedCircleDetailsViewController* details = openDetailsFromSettings();
    ASSERT_TRUE(details);
    QVariantMap renamed = userCircle(4, 1, 1).toDic();
    renamed.insert("club_name", "晨跑小分队");
    answerPost(kEditPath, renamed);
    page.insert("club_name", "晨跑小分队");
    answer(kFeedPath, page);
    details->nameField()->clear();
    TestUi::type(details->nameField(), "晨跑小分队");
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return !details->isBusy() && TestUi::shownAlert(); }));
    TestUi::shownAlert()->dismiss();
    navigation->popViewController(false);
    TestUi::settle();

    ASSERT_TRUE(waitUntil([&] { return TestUi::text(TestUi::findWidget(settings, "circleName")).startsWith("晨跑小分队"); }));
    details = openDetailsFromSettings();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->nameField()->text(), "晨跑小分队") << "the next save sends the name the server keeps";
}

TEST_F(UserCirclePagesTest, PagesAtBothHeights)
{
    for (int height : {568, 480}) {
        useScreenHeight(height);
        const QString suffix = height == 568 ? QString() : QStringLiteral("_480");
        CreatedCircleHomeMemberViewController* members = openMembers(true);
        TestUi::saveScreenshot(window.get(), "user_circle_members" + suffix);
        Q_UNUSED(members);

        CreatedCircleDetailsViewController* outsider = openDetails(userCircle(1, 1), 1);
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), "user_circle_details" + suffix);
        Q_UNUSED(outsider);
        openDetails(userCircle(4, 1, 1), 0);
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), "user_circle_details_maker" + suffix);
        openDetails(userCircle(1, 2), 2);
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), "user_circle_invitation" + suffix);

        answer(kPurviewListPath, QVariantMap{{"purview_list", QVariantList{QVariantMap{{"flag", "my_info"}, {"name", "个人资料"},
                                                                                       {"value", 1}, {"select_flag", 1}},
                                                                           QVariantMap{{"flag", "my_topic"}, {"name", "我的话题"},
                                                                                       {"value", 0}}}}});
        auto* settings = new CreateMyCircleSettingController;
        settings->setCircle(userCircle(1, 2));
        pushOnOpener(settings);
        ASSERT_TRUE(waitUntil([&] { return settings->purviewSwitches().size() == 2 && !settings->isBusy(); }));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), "user_circle_settings" + suffix);

        auto* invite = new CreatedCircleHomeMember_InvisterViewController;
        invite->setCircle(userCircle(4, 1));
        invite->setGroups(QVariantList{QVariant(QVariantList{QVariantMap{{"member_category_name", "以前的成员"}},
                                                             person(31, "老张"), woman(32, "小李")})});
        pushOnOpener(invite);
        TestUi::settle();
        ASSERT_TRUE(TestUi::tap(invite->tableView()->cellForRow({0, 1})));
        EXPECT_FALSE(invite->emptyLabel()->isVisible());
        TestUi::saveScreenshot(window.get(), "user_circle_invite" + suffix);
    }
}

// A finger pulls the user circle's feed down and lets go; the server answers while the list
// still springs back, or once it rests with the header in view. Either way the header goes once
// the answer is in, and the publish button stands where it stood.
TEST_F(UserCirclePagesTest, APullDownRefreshesTheFeedAndLeavesNoHeaderOrFloatingButton)
{
    const struct {
        const char* when;
        int replyMs;
    } cases[] = {{"during the bounce", 60}, {"after the bounce", 1500}};
    for (const int height : {568, 480}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.when) + " at " + std::to_string(height));
            useScreenHeight(height);
            QVariantMap page = userCircle(4, 1, 1).toDic();
            page.insert("page", 1);
            QVariantList topics;
            for (int i = 0; i < 6; ++i)
                topics << QVariantMap{{"topic_id", 500 + i},
                                      {"content", QStringLiteral("第%1次夜跑打卡，五公里").arg(i + 1)},
                                      {"updated_at", QStringLiteral("2026-12-01 20:%1:00").arg(50 - i)},
                                      {"user_info", QVariantMap{{"user_id", 2048}, {"account_name", "小红"}, {"gender", 0}}}};
            page.insert("topic_list", topics);
            CreatedCircleHomePostsListViewController* feed = openMakersFeed(page);
            ASSERT_NE(feed, nullptr);
            ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 7 && !feed->isBusy(); }));
            TestUi::settle();
            TableView* table = feed->tableView();
            PullRefreshControl* header = table->refreshHeader();
            Button* publish = feed->releaseTopicButton();
            ASSERT_EQ(publish->y(), 140);

            page.insert("club_name", "夜跑小分队二队");
            answer(kFeedPath, page, c.replyMs);
            const int asked = requestsTo(kFeedPath).size();
            Finger::dragOverTime(table, QPoint(160, 40), QPoint(160, 400), 12, 16, 0);
            ASSERT_TRUE(waitUntil([&] { return requestsTo(kFeedPath).size() > asked; })) << "the pull asks again";
            if (c.replyMs > 1000) {
                // Resting while it waits: the header in view, saying it is working.
                ASSERT_TRUE(waitUntil([&] { return table->contentOffset().y() == -PullRefreshControl::controlHeight; }));
                EXPECT_TRUE(header->isRefreshing());
                EXPECT_EQ(publish->y(), 140);
                TestUi::saveScreenshot(window.get(), QStringLiteral("user_circle_feed_refreshing") + (height == 568 ? "" : "_480"));
            }
            ASSERT_TRUE(waitUntil([&] { return feed->headCircle() && feed->headCircle()->clubName() == "夜跑小分队二队"; }));
            ASSERT_TRUE(waitUntil([&] { return table->contentOffset().y() == 0 && !header->isRefreshing(); }, 20000))
                << "offset " << table->contentOffset().y();
            EXPECT_EQ(table->contentInset().top(), 0);
            ASSERT_TRUE(waitUntil([&] { return publish->y() == 140; }, 20000)) << publish->y();
            TestUi::settle();
            EXPECT_EQ(publish->y(), 140) << "it stays put";
            TestUi::saveScreenshot(window.get(), QStringLiteral("user_circle_feed_refreshed_") + (c.replyMs > 1000 ? "late" : "early")
                                                     + (height == 568 ? "" : "_480"));
        }
    }
}
