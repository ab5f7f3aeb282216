// The community against the dev server program, as a new user meets it: the home's banners and
// articles are pictures and an article opens as a page; a friend's reminder of his topic reaches
// the reminded user's home and system messages; the circle he joined is on the home and under
// 我的 › 圈子. Accounts are registered through the app's
// own client; the reader acts through the app, his friend through a second client of the server.
#include "SignedInAppRoad.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "app/AppDelegate.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "community/ArticleDetailsViewController.h"
#include "community/BannerCarouselView.h"
#include "community/HealthExpertHeadPortraitButton.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/rules/Posts.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PictureDecoder.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/WebPageView.h"
#include "platform/kit/Window.h"
#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

#include "support/ClientCompletionRecorder.h"
#include "support/Ui.h"

#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>

namespace {

const QString kFriendPhone = QStringLiteral("13700137001");
const QString kReaderPhone = QStringLiteral("13700137002");
const QString kPassword = QStringLiteral("pw-2468");

class CommunityContentRoadTest : public SignedInAppRoad
{
protected:
    // The signed-in account's request through the app's own client; the reply's data.
    static QVariantMap call(void (QuenvarClientForZazAzozuv::*endpoint)(QVariantMap&, ClientCompletionBlock),
                            QVariantMap params)
    {
        ClientCompletionRecorder recorder;
        (QuenvarClientForZazAzozuv::sharedClient()->*endpoint)(params, recorder.block());
        EXPECT_TRUE(recorder.wait(10000));
        EXPECT_FALSE(recorder.error()) << (recorder.error() ? recorder.error()->domain().toStdString() : std::string());
        return recorder.result().toMap();
    }

    // The friend's phone: a second client of the server, speaking with the friend's session key.
    QVariantMap friendPosts(const QString& path, const QList<QPair<QString, QString>>& fields)
    {
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("terminal_user_session_key"), friendKey);
        for (const auto& [name, value] : fields)
            form.addQueryItem(name, value);
        QNetworkRequest request(QUrl(server->apiBase() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = friendPhone.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000)) << path.toStdString();
        const QVariantMap envelope = QJsonDocument::fromJson(reply->readAll()).toVariant().toMap();
        reply->deleteLater();
        EXPECT_EQ(envelope.value("status").toMap().value("code").toInt(), 20000)
            << path.toStdString() << " " << envelope.value("status").toMap().value("message").toString().toStdString();
        return envelope.value("data").toMap();
    }

    // The friend ("阿强", registered in the app on his phone) and the reader, signed in on this
    // one, become friends who open their topics and accept each other's reminders; both run in
    // the morning circle, the reader follows an expert. The friend posts there and reminds the
    // reader; then the reader opens the app.
    void prepareFriendsAndAReminder()
    {
        startServer();
        QuenvarDB().createDataBase();
        const QVariantMap friendUser = signUpOnDevServer(
            {{"user_name", kFriendPhone}, {"password", kPassword}, {"account_name", QStringLiteral("阿强")},
             {"birthday", "1990-04-02"}, {"height", "178"}, {"gender", "1"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(friendUser.isEmpty());
        friendKey = friendUser.value("terminal_user_session_key").toString();
        const QString friendId = friendUser.value("id").toString();
        prepareSignedInHome(kReaderPhone, kPassword);
        if (HasFatalFailure())
            return;
        const QString readerId = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
        ASSERT_FALSE(readerId.isEmpty());

        const QList<QPair<QString, QString>> flags{{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"},
                                                   {"my_notice", "1"}, {"my_attention", "1"}};
        const QString requestId =
            friendPosts("v5/healths/user_relation_request.json",
                        QList<QPair<QString, QString>>{{"request_account_name", kReaderPhone}, {"group_flag", "2"}} + flags)
                .value("id").toString();
        ASSERT_FALSE(requestId.isEmpty());
        friendPosts("v5/healths/club_join_exit_save.json",
                    {{"user_id", friendId}, {"club_id", "9001"}, {"role_type", "0"}, {"request_flag", "1"}});
        friendPosts("v5/healths/user_attention.json",
                    {{"user_id", friendId}, {"follow_user_id", "9502"}, {"request_flag", "1"}, {"role_type", "0"}});

        QVariantMap answer{{"id", requestId}, {"request_flag", "1"}};
        for (const auto& [flag, value] : flags)
            answer.insert(flag, value);
        call(&QuenvarClientForZazAzozuv::zazAzozuv_user_request_check, answer);
        call(&QuenvarClientForZazAzozuv::zazAzozuv_club_join_exit_save,
             {{"user_id", readerId}, {"club_id", "9001"}, {"role_type", "0"}, {"request_flag", "1"}});
        call(&QuenvarClientForZazAzozuv::zazAzozuv_user_attention,
             {{"request_flag", "1"}, {"user_id", readerId}, {"follow_user_id", "9501"}, {"role_type", "0"}});

        // The friend publishes as the publish screen sends it, reminding the reader.
        friendPosts("v5/healths/topic_save.json", {{"account_name", QStringLiteral("阿强")}, {"user_id", friendId},
                                                  {"club_id", "9001"}, {"content", QStringLiteral("周六早上一起跑十公里")},
                                                  {"user_list", readerId}});
        if (HasFatalFailure())
            return;
        launch();
    }

    static void openTab(int index)
    {
        MainViewController* container = MainViewController::shownContainer();
        ASSERT_TRUE(TestUi::tap(container->dock()->items().at(index)));
        ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == index; }));
        TestUi::settle();
    }

    QNetworkAccessManager friendPhone;
    QString friendKey;
};

// The pictures an image view shows: a download of the given pixel size, not the placeholder.
// Whether the view shows the server's picture of `pixels`, read at the view's size.
bool showsPicture(QWidget* view, const QSize& pixels)
{
    auto* image = qobject_cast<ImageView*>(view);
    const QSize shown = image ? (QSizeF(image->size()) * image->devicePixelRatioF()).toSize() : QSize();
    return image && image->image().size() == PictureDecoder::sizeToShow(pixels, shown);
}

// Whether a shown label under `root` reads `text`.
bool showsText(QWidget* root, const QString& text)
{
    if (!root)
        return false;
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](QLabel* label) { return label->isVisibleTo(root) && label->text() == text; });
}

} // namespace

TEST_F(CommunityContentRoadTest, TheHomesBannersAndArticlesArePicturesAndAnArticleOpensAsAPage)
{
    launchSignedIn(QStringLiteral("13700137010"), kPassword);
    ZazAzozuvMainViewController* home = openCommunityTab();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return home->banner() && home->banner()->bannerCount() == 3 && !home->isBusy(); }));
    // Every banner page and both copies, and both article tiles, show the server's pictures.
    QList<ImageView*> banners;
    for (ImageView* view : home->banner()->strip()->findChildren<ImageView*>())
        if (view->width() == 320 && view->height() == 100)
            banners << view;
    ASSERT_EQ(banners.size(), 5) << "three banners and the two wrap-around copies";
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(banners.begin(), banners.end(), [](ImageView* view) { return showsPicture(view, QSize(640, 200)); });
    })) << server->log().toStdString();
    for (const char* tile : {"articleTile_0", "articleTile_1"}) {
        QWidget* picture = TestUi::findWidget(TestUi::findWidget(home, tile), "articleImageView");
        ASSERT_TRUE(waitUntil([&] { return showsPicture(picture, QSize(180, 100)); })) << tile;
    }
    EXPECT_EQ(TestUi::text(TestUi::findWidget(TestUi::findWidget(home, "articleTile_0"), "articleTitleLabel")),
              QStringLiteral("春天怎样减脂"));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("e2e_community_home_pictures"));

    // The first article opens in the app's web page, with its text.
    NavigationController* stack = home->navigationController();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "articleTile_0")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ArticleDetailsViewController*>(stack->topViewController()); }));
    auto* article = qobject_cast<ArticleDetailsViewController*>(stack->topViewController());
    ASSERT_TRUE(waitUntil([&] {
        return article->webView()->browser()->toPlainText().contains(QStringLiteral("早餐吃好，午餐吃饱"));
    })) << server->log().toStdString();
    EXPECT_TRUE(article->webView()->browser()->toPlainText().contains(QStringLiteral("春天怎样减脂")));
    // Its picture too, from the server.
    const QUrl picture(server->apiBase().replace(QStringLiteral("api/"), QStringLiteral("content/community-article-1.png")));
    EXPECT_TRUE(waitUntil([&] {
        return article->webView()->browser()->document()->resource(QTextDocument::ImageResource, picture).isValid();
    })) << server->log().toStdString();
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("e2e_community_article"));
}

TEST_F(CommunityContentRoadTest, AFriendsReminderReachesTheHomesRedPointAndTheSystemMessages)
{
    prepareFriendsAndAReminder();
    if (HasFatalFailure())
        return;
    ZazAzozuvMainViewController* home = openCommunityTab();
    ASSERT_NE(home, nullptr);
    QWidget* redPoint = TestUi::findWidget(home->navigationController(), "communityRedPoint");
    ASSERT_NE(redPoint, nullptr);
    ASSERT_TRUE(waitUntil([&] { return redPoint->isVisible(); })) << server->log().toStdString();
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("friend_notice_flag")), 1);

    // The system tab's messages list the reminder; it opens the friend's topic.
    openTab(3);
    MainViewController* container = MainViewController::shownContainer();
    NavigationController* stack = container->tabRoot(3)->navigationController();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack, "messageButton")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MySystemMessagesViewController*>(stack->topViewController()); }));
    auto* list = qobject_cast<MySystemMessagesViewController*>(stack->topViewController());
    ASSERT_TRUE(waitUntil([&] { return list->notices().size() == 1 && !list->isBusy(); })) << server->log().toStdString();
    TestUi::settle();
    QWidget* header = TestUi::findWidget(list, "sectionHeader1");
    ASSERT_NE(header, nullptr);
    if (!TestUi::findWidget(list, "systemMessageRow1_0"))
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(header, "sectionToggle")));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(list, "systemMessageRow1_0") != nullptr; }));
    auto* row = qobject_cast<SystemMessagesCell*>(TestUi::findWidget(list, "systemMessageRow1_0"));
    ASSERT_TRUE(row);
    EXPECT_EQ(TestUi::text(row->name()), QStringLiteral("阿强"));
    EXPECT_EQ(TestUi::text(row->content()), QStringLiteral("提醒你看TA的话题"));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("e2e_system_messages_reminder"));
    ASSERT_TRUE(TestUi::tap(row));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PostsDetailsViewController*>(stack->topViewController()); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    EXPECT_EQ(qobject_cast<PostsDetailsViewController*>(stack->topViewController())->posts()->content(),
              QStringLiteral("周六早上一起跑十公里"));
}

TEST_F(CommunityContentRoadTest, TheJoinedCircleIsOnTheHomeUnderMyCirclesAndAFriendsFollowsOnHisPage)
{
    prepareFriendsAndAReminder();
    if (HasFatalFailure())
        return;
    ZazAzozuvMainViewController* home = openCommunityTab();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "circleTile_0") != nullptr && !home->isBusy(); }));
    EXPECT_TRUE(TestUi::text(TestUi::findWidget(home, "circleTile_0")).contains(QStringLiteral("晨跑俱乐部")))
        << TestUi::text(TestUi::findWidget(home, "circleTile_0")).toStdString();

    // 我的 › 圈子 lists it from the relation list.
    openTab(4);
    ViewController* my = MainViewController::shownContainer()->tabRoot(4);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(my, "tab2")));
    ASSERT_TRUE(waitUntil([&] { return TestUi::text(TestUi::findWidget(my, "circleLabel")) == QStringLiteral("圈子(1)"); }))
        << TestUi::text(TestUi::findWidget(my, "circleLabel")).toStdString() << server->log().toStdString();
    TestUi::settle();
    EXPECT_TRUE(showsText(TestUi::findWidget(my, "tableView"), QStringLiteral("晨跑俱乐部")));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("e2e_my_circles"));

    // The friend's page shows the circle he runs in and the expert he follows.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(my, "tab1")));
    auto* table = qobject_cast<TableView*>(TestUi::findWidget(my, "tableView"));
    ASSERT_TRUE(waitUntil([&] { return table->cellForRow({0, 0}) != nullptr; }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(table->cellForRow({0, 0})));
    NavigationController* stack = my->navigationController();
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController()->objectName() == "FamilyAndFriendInfoViewController"; }));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(stack->topViewController(), "entryRow_my_attention") != nullptr; }))
        << server->log().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack->topViewController(), "entryRow_my_attention")));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController()->objectName() == "FocusOnCircleAndHealthExpertsViewController"; }));
    ViewController* followed = stack->topViewController();
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(followed, "expertButton_0") != nullptr; })) << server->log().toStdString();
    EXPECT_EQ(qobject_cast<HealthExpertHeadPortraitButton*>(TestUi::findWidget(followed, "expertButton_0"))->healthExpert().accountName(),
              QStringLiteral("李教练"));
    EXPECT_TRUE(showsText(followed, QStringLiteral("晨跑俱乐部")) || !followed->findChildren<QWidget*>("circleTile_0").isEmpty());
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("e2e_friend_followed"));
}
