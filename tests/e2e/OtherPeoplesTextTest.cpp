// What other accounts write is shown as its characters on every screen that shows it. Five
// accounts on the dev server program, named as hostile testers name them (a picture tag naming a
// file on this machine, a link, an escaped entity, a long tagged name, right-to-left words), ask
// the reader for friendship, post and comment in the same words, and become health experts; the
// reader opens each screen that shows them. Each shows every text as typed, reads no file the
// texts name, and goes on answering taps.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "app/AppDelegate.h"
#include "chat/MySystemMessagesViewController.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/experts/HealthExpertsDetailsViewController.h"
#include "community/posts/PostListScreen.h"
#include "community/rules/PostList.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyViewController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "system/SystemViewController.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/ForeignText.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class OtherPeoplesTextTest;

namespace {

const QString kReaderPhone = QStringLiteral("13800000060");
const QString kPassword = QStringLiteral("pw-5678");
// The morning-run circle every account may join.
const QString kOpenCircle = QStringLiteral("9001");

bool eventually(const std::function<bool()>& condition, int milliseconds = 10000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// A screen that shows other accounts' texts: what must be on the server first, and the reader's
// way to it, which hands every state it reaches to `look`.
struct ScreenCase {
    const char* name;
    void (OtherPeoplesTextTest::*prepare)();
    void (OtherPeoplesTextTest::*walk)(const std::function<void(QWidget*)>& look);
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c)
{
    return os << c.name;
}

} // namespace

class OtherPeoplesTextTest : public ::testing::TestWithParam<ScreenCase>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        reader = signUpOnDevServer({{"user_name", kReaderPhone}, {"password", kPassword}, {"account_name", "小丽"},
                                    {"birthday", "1990-01-01"}, {"height", "165"}, {"gender", "0"}});
        ASSERT_FALSE(reader.isEmpty());
        int phone = 61;
        for (const ForeignText::Sample& sample : ForeignText::samples(picture.path())) {
            const QVariantMap made = signUpOnDevServer({{"user_name", QStringLiteral("138000000%1").arg(phone++)},
                                                        {"password", kPassword}, {"account_name", sample.text},
                                                        {"birthday", "1990-01-01"}, {"height", "170"}, {"gender", "1"}});
            ASSERT_FALSE(made.isEmpty()) << sample.name;
            writers.append(made);
            texts.append(sample.text);
        }
    }
    void TearDown() override
    {
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    // ---- What the writers do on their phones ----

    // Each writer asks the reader for friendship, opening his topics to him.
    void ask()
    {
        for (const QVariantMap& writer : writers) {
            signInAs(writer);
            QVariantMap request{{"request_account_name", kReaderPhone}, {"group_flag", "2"}};
            request.insert(relationFlags());
            requestIds.append(call(&QuenvarClientForZazAzozuv::zazAzozuv_familyAndFriend_send_request, request)
                                  .value("id").toString());
        }
    }
    // ... and the reader agrees to each.
    void befriend()
    {
        ask();
        signInAs(reader);
        for (const QString& id : requestIds) {
            QVariantMap answer{{"id", id}, {"request_flag", "1"}};
            answer.insert(relationFlags());
            call(&QuenvarClientForZazAzozuv::zazAzozuv_user_request_check, answer);
        }
    }
    // Friends, each writer posts his text in the open circle and comments on his post in it.
    void befriendAndPost()
    {
        befriend();
        for (int i = 0; i < writers.size(); ++i) {
            const QVariantMap& writer = writers.at(i);
            signInAs(writer);
            const QString id = writer.value("id").toString();
            call(&QuenvarClientForZazAzozuv::zazAzozuv_club_join_exit_save,
                 {{"user_id", id}, {"club_id", kOpenCircle}, {"role_type", "0"}, {"request_flag", "1"}});
            const QString topic = call(&QuenvarClientForZazAzozuv::zazAzozuv_topic_save,
                                       {{"account_name", sampleText(i)}, {"user_id", id},
                                        {"club_id", kOpenCircle}, {"content", sampleText(i)}})
                                      .value("topic_id").toString();
            ASSERT_FALSE(topic.isEmpty());
            call(&QuenvarClientForZazAzozuv::zazAzozuv_re_topic_save,
                 {{"topic_id", topic}, {"user_id", id}, {"content", sampleText(i)}});
        }
    }
    // The keeper makes each writer a health expert.
    void makeExperts()
    {
        for (int i = 0; i < writers.size(); ++i) {
            QProcess keeper;
            keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                         {QStringLiteral("--data"), data.path(), QStringLiteral("--make-expert"), QStringLiteral("138000000%1").arg(61 + i)});
            ASSERT_TRUE(keeper.waitForFinished(20000));
            ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
        }
    }

    // ---- The reader's ways to the screens ----

    void systemMessages(const std::function<void(QWidget*)>& look)
    {
        showReaderRoot(new SystemViewController);
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "messageButton")));
        MySystemMessagesViewController* list = nullptr;
        ASSERT_TRUE(eventually([&] {
            list = qobject_cast<MySystemMessagesViewController*>(navigation->topViewController());
            return list && list->pendingMessages().size() == writers.size() && !list->isBusy();
        })) << server->log().toStdString();
        TestUi::settle();
        look(list);
    }
    void friendList(const std::function<void(QWidget*)>& look)
    {
        MyViewController* page = openFriendList();
        ASSERT_TRUE(page);
        look(page);
    }
    void friendsPages(const std::function<void(QWidget*)>& look)
    {
        MyViewController* page = openFriendList();
        ASSERT_TRUE(page);
        for (int row = 0; row < writers.size(); ++row) {
            TestUi::settle();
            ASSERT_TRUE(TestUi::tap(page->tableView()->cellForRow({0, row})));
            FamilyAndFriendInfoViewController* profile = nullptr;
            ASSERT_TRUE(eventually([&] {
                return (profile = qobject_cast<FamilyAndFriendInfoViewController*>(navigation->topViewController()));
            }));
            ASSERT_TRUE(eventually([&] { return TestUi::findWidget(profile, "entryRow_my_topic") != nullptr; }))
                << server->log().toStdString();
            TestUi::settle();
            look(profile);
            navigation->popViewController(false);
        }
    }
    void friendsNews(const std::function<void(QWidget*)>& look)
    {
        PostListScreen* news = openFriendsNews();
        ASSERT_TRUE(news);
        // Row by row, as a finger scrolls: only the rows on screen are built.
        for (int row = 0; row < writers.size(); ++row) {
            news->tableView()->scrollToRow({0, news->tableRowOfListRow(row)}, TableView::ScrollPosition::Top);
            TestUi::settle();
            look(news);
        }
    }
    void postDetails(const std::function<void(QWidget*)>& look)
    {
        PostListScreen* news = openFriendsNews();
        ASSERT_TRUE(news);
        for (int row = 0; row < writers.size(); ++row) {
            news->openDetails(news->list()->rows().at(row));
            PostsDetailsViewController* details = nullptr;
            ASSERT_TRUE(eventually([&] {
                details = qobject_cast<PostsDetailsViewController*>(navigation->topViewController());
                return details && details->reviewThreads().threadCount() == 1;
            })) << server->log().toStdString();
            TestUi::settle();
            look(details);
            navigation->popViewController(false);
            TestUi::settle();
        }
    }
    void expertProfiles(const std::function<void(QWidget*)>& look)
    {
        showReaderRoot(new MyViewController);
        for (const QVariantMap& writer : writers) {
            navigation->pushViewController(Destinations::healthExpertDetails.make(writer.value("id").toString()), false);
            auto* profile = qobject_cast<HealthExpertsDetailsViewController*>(navigation->topViewController());
            ASSERT_TRUE(profile);
            ASSERT_TRUE(eventually([&] { return !profile->isBusy() && !TestUi::text(TestUi::findWidget(profile, "nameLabel")).isEmpty(); }))
                << server->log().toStdString();
            TestUi::settle();
            look(profile);
            navigation->popViewController(false);
            TestUi::settle();
        }
    }

protected:
    static QVariantMap relationFlags()
    {
        return {{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"}, {"my_attention", "1"}};
    }
    QString sampleText(int i) const { return texts.at(i); }

    QVariantMap call(void (QuenvarClientForZazAzozuv::*endpoint)(QVariantMap&, ClientCompletionBlock), QVariantMap params)
    {
        ClientCompletionRecorder recorder;
        (QuenvarClientForZazAzozuv::sharedClient()->*endpoint)(params, recorder.block());
        EXPECT_TRUE(recorder.wait(10000));
        EXPECT_FALSE(recorder.error()) << (recorder.error() ? recorder.error()->domain().toStdString() : std::string())
                                       << server->log().toStdString();
        return recorder.result().toMap();
    }
    void signInAs(const QVariantMap& user)
    {
        window.reset();
        TestUi::settle();
        QuenvarUserDefault::ClearAll();
        QuenvarDB().createDataBase();
        SignedInAccountStore::store(user, {});
    }
    void showReaderRoot(ViewController* root)
    {
        signInAs(reader);
        window = std::make_unique<Window>();
        navigation = new QuenvarBaseUINavigationController(root);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
    }
    // 我的 › 好友, with every writer in it.
    MyViewController* openFriendList()
    {
        auto* page = new MyViewController;
        showReaderRoot(page);
        EXPECT_TRUE(TestUi::tap(TestUi::find(page, "tab1")));
        EXPECT_TRUE(eventually([&] { return page->tableView()->numberOfRows(0) == writers.size(); }));
        TestUi::settle();
        return page;
    }
    PostListScreen* openFriendsNews()
    {
        showReaderRoot(new MyViewController);
        navigation->pushViewController(Destinations::postsList.make(QStringLiteral("friend"), QString()), false);
        auto* news = qobject_cast<PostListScreen*>(navigation->topViewController());
        EXPECT_TRUE(news);
        if (!news)
            return nullptr;
        EXPECT_TRUE(eventually([&] { return news->list() && news->list()->rows().size() == writers.size() && !news->list()->isBusy(); }))
            << server->log().toStdString();
        TestUi::settle();
        return news;
    }

    ForeignText::WatchedPicture picture;
    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QVariantMap reader;
    QList<QVariantMap> writers;
    // What each writer is named and writes.
    QStringList texts;
    QStringList requestIds;
};

TEST_P(OtherPeoplesTextTest, EachTextIsShownAsItsCharactersReadingNoFile)
{
    const ScreenCase& screen = GetParam();
    (this->*screen.prepare)();
    ASSERT_FALSE(HasFatalFailure());

    const TestUi::OthersWrote cutShortMayBe(texts);
    // On both screens: the longer texts meet a narrower room nowhere, but lists show fewer rows.
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        QStringList shown;
        int looks = 0;
        (this->*screen.walk)([&](QWidget* root) {
            ASSERT_TRUE(root);
            // Drawn as the window draws it: labels lay their texts out and load what they name then.
            window->grab();
            shown += ForeignText::shownTexts(root);
            EXPECT_FALSE(picture.wasRead()) << "at look " << looks;
            TestUi::saveScreenshot(window.get(),
                                   QStringLiteral("e2e_other_peoples_text_%1_%2_%3").arg(screen.name).arg(looks++).arg(height));
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(looks, 0);
        for (const ForeignText::Sample& sample : ForeignText::samples(picture.path()))
            EXPECT_TRUE(ForeignText::showsText(shown, sample.text))
                << height << " " << sample.name << "\n" << shown.join(u'\n').toStdString();
    }
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OtherPeoplesTextTest,
    ::testing::Values(ScreenCase{"SystemMessages", &OtherPeoplesTextTest::ask, &OtherPeoplesTextTest::systemMessages},
                      ScreenCase{"FriendList", &OtherPeoplesTextTest::befriend, &OtherPeoplesTextTest::friendList},
                      ScreenCase{"FriendsPages", &OtherPeoplesTextTest::befriend, &OtherPeoplesTextTest::friendsPages},
                      ScreenCase{"FriendsNews", &OtherPeoplesTextTest::befriendAndPost, &OtherPeoplesTextTest::friendsNews},
                      ScreenCase{"PostDetails", &OtherPeoplesTextTest::befriendAndPost, &OtherPeoplesTextTest::postDetails},
                      ScreenCase{"ExpertProfiles", &OtherPeoplesTextTest::makeExperts, &OtherPeoplesTextTest::expertProfiles}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });
