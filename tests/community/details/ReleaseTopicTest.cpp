#include "DetailsFixture.h"

#include "community/details/ReleaseTopicViewController.h"
#include "community/ShowRemindUserButton.h"
#include "community/details/RemindPeopleSeeViewController.h"
#include "community/details/ShowRemindUsersCell.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/MultiPhotoPickerController.h"
#include "ui/CommonHelp.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextView.h"
#include "ui/Destinations.h"

#include "support/Finger.h"
#include "support/PickerTurning.h"

#include <QTest>

namespace {

class Told : public ReleaseTopicViewControllerDelegate
{
public:
    void releaseTopicSuccess() override { ++count; }
    int count = 0;
};

Circle circleNamed(const QString& id, const QString& name, int type = 0)
{
    return Circle(QVariantMap{{"club_id", id}, {"club_name", name}, {"club_type", type}});
}

QList<PhotoAsset> pictures(const QList<QSize>& sizes)
{
    QList<PhotoAsset> photos;
    for (int i = 0; i < sizes.size(); ++i) {
        QImage image(sizes.at(i), QImage::Format_RGB32);
        image.fill(QColor(40 * i, 120, 200));
        photos.append(PhotoAsset{QStringLiteral("/pictures/%1.jpg").arg(i), image});
    }
    return photos;
}

QVariantMap person(const QVariant& id, int member)
{
    return {{"user_id", id}, {"account_name", QStringLiteral("人%1").arg(id.toString())}, {"is_club_flag", member}};
}

class ReleaseTopicTest : public DetailsFixture
{
protected:
    ReleaseTopicViewController* openRelease(int from = 0, const QList<PhotoAsset>& photos = {}, int height = 568)
    {
        auto* release = new ReleaseTopicViewController;
        release->setCircle(circleNamed("7", "晨跑俱乐部"));
        release->setReleaseTopicViewControllerDelegate(&told);
        release->setReleaseTopicFrom(from);
        release->setSelectedPhotos(photos);
        pushOnOpener(release, height);
        return release;
    }

    void typeText(ReleaseTopicViewController* release, const QString& text)
    {
        TestUi::tap(release->contentTextView());
        TestUi::type(release->contentTextView(), text);
    }

    Told told;
};

} // namespace

TEST_F(ReleaseTopicTest, ATopicWithoutPicturesIsSavedAtOnce)
{
    ReleaseTopicViewController* release = openRelease();
    release->upLoadImageBeforeRelease();
    EXPECT_EQ(TestUi::alertMessage(), "请输入内容！");
    TestUi::dismissAlerts();

    answer("POST", kSavePath, QVariantMap());
    typeText(release, "  ");
    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return told.count == 1; }));
    EXPECT_TRUE(requestsTo(kTokenPath).isEmpty());
    const RecordedRequest saved = requestsTo(kSavePath).first();
    EXPECT_EQ(saved.field("content"), "  ");
    EXPECT_EQ(saved.field("club_id"), "7");
    EXPECT_EQ(saved.field("account_name"), "owner_li");
    EXPECT_FALSE(saved.hasField("img_list"));
    EXPECT_FALSE(saved.hasField("user_list"));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != release; }));
}

TEST_F(ReleaseTopicTest, KeysKeepPictureOrderAndOnlyAFailedUploadIsRetried)
{
    ReleaseTopicViewController* release = openRelease(0, pictures({{100, 50}, {4000, 3000}, {400, 400}}));
    TestUi::saveScreenshot(window.get(), "release_topic");
    typeText(release, "三张图");
    // The pictures go up side by side and may arrive in any order: each key names the picture
    // (by its height at 400 wide) and the upload's number, and the middle picture's first
    // upload fails.
    answer("GET", kTokenPath, QVariantMap{{"uptoken", "t0k3n"}});
    bool middleFailed = false;
    server->on("POST", kUploadPath, [this, &middleFailed](const RecordedRequest& upload) {
        const int n = ++uploads;
        int height = 0;
        for (const RecordedPart& part : upload.parts)
            if (part.isFile())
                height = QImage::fromData(part.content).height();
        if (height == 300 && !middleFailed) {
            middleFailed = true;
            return ScriptedReply::json(QVariantMap{{"error", "bad"}}, 500);
        }
        return ScriptedReply::json(QVariantMap{{"key", QStringLiteral("h%1-%2").arg(height).arg(n)}});
    });
    answer("POST", kSavePath, QVariantMap());
    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "发送失败，请重试"; }));
    ASSERT_TRUE(waitUntil([&] { return uploads == 3; }));
    TestUi::settle();
    EXPECT_EQ(TestUi::alertMessages().size(), 1);
    EXPECT_TRUE(requestsTo(kSavePath).isEmpty());
    TestUi::dismissAlerts();

    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return told.count == 1; }));
    EXPECT_EQ(uploads, 4);  // only the one that failed went again
    const QStringList keys = requestsTo(kSavePath).first().field("img_list").split(',');
    ASSERT_EQ(keys.size(), 3);
    EXPECT_TRUE(keys.at(0).startsWith("h200-")) << keys.join(',').toStdString();
    EXPECT_EQ(keys.at(1), "h300-4") << "the retried upload's key, in the picture's place";
    EXPECT_TRUE(keys.at(2).startsWith("h400-")) << keys.join(',').toStdString();
    // Every picture went 400 wide as JPEG.
    for (const RecordedRequest& upload : requestsTo(kUploadPath)) {
        ASSERT_FALSE(upload.parts.isEmpty());
        for (const RecordedPart& part : upload.parts) {
            if (!part.isFile())
                continue;
            EXPECT_EQ(part.contentType, "image/jpeg");
            EXPECT_EQ(QImage::fromData(part.content).width(), 400);
        }
    }
}

TEST_F(ReleaseTopicTest, AKeyThatComesAfterAnotherPictureFailedIsNotUploadedAgain)
{
    // The store names each picture by its height at 400 wide. The wide one fails at once; the
    // square one's key comes a second later, long after the failure.
    ReleaseTopicViewController* release = openRelease(0, pictures({{100, 50}, {400, 400}, {400, 300}}));
    typeText(release, "慢的一张");
    answer("GET", kTokenPath, QVariantMap{{"uptoken", "t0k3n"}});
    QList<int> heights;
    server->on("POST", kUploadPath, [&heights](const RecordedRequest& request) {
        int height = 0;
        for (const RecordedPart& part : request.parts)
            if (part.isFile())
                height = QImage::fromData(part.content).height();
        heights.append(height);
        if (height == 200 && heights.count(200) == 1)
            return ScriptedReply::json(QVariantMap{{"error", "bad"}}, 500);
        ScriptedReply stored = ScriptedReply::json(QVariantMap{{"key", QStringLiteral("h%1").arg(height)}});
        return height == 400 ? stored.after(1000) : stored;
    });
    answer("POST", kSavePath, QVariantMap());
    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "发送失败，请重试"; }));
    EXPECT_FALSE(release->isPublishing());
    TestUi::dismissAlerts();

    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return told.count == 1; }));
    ASSERT_EQ(heights.size(), 4) << "only the failed picture goes again";
    EXPECT_EQ(heights.last(), 200);
    EXPECT_EQ(requestsTo(kSavePath).first().field("img_list"), "h200,h400,h300");
}

TEST_F(ReleaseTopicTest, RemovingAPictureRenumbersTilesAndDropsKeys)
{
    ReleaseTopicViewController* release = openRelease(0, pictures({{90, 90}, {90, 90}, {90, 90}, {90, 90}, {90, 90}}));
    EXPECT_EQ(release->imagesBackView()->height(), 210);
    QWidget* remove = TestUi::findWidget(release, "releaseRemoveImage262");
    ASSERT_TRUE(remove);
    TestUi::tap(remove);
    TestUi::settle();
    EXPECT_EQ(release->selectedPhotos().size(), 4);
    EXPECT_TRUE(TestUi::findWidget(release, "releaseTile263"));
    EXPECT_FALSE(TestUi::findWidget(release, "releaseTile264"));
    EXPECT_EQ(release->selectedPhotos().at(2).path, "/pictures/3.jpg");

    ReleaseTopicViewController* full = openRelease(0, pictures(QList<QSize>(9, QSize(50, 50))));
    EXPECT_FALSE(TestUi::findWidget(full, "releaseAddImage"));
    EXPECT_EQ(full->imagesBackView()->height(), 310);
}

TEST_F(ReleaseTopicTest, LeavingWhilePublishingStillSavesTheTopic)
{
    QPointer<ReleaseTopicViewController> release = openRelease(0, pictures({{100, 100}, {100, 100}}));
    typeText(release, "走了");
    answer("GET", kTokenPath, QVariantMap{{"uptoken", "t0k3n"}});
    server->on("POST", kUploadPath, ScriptedReply::json(QVariantMap{{"key", "late"}}).after(300));
    answer("POST", kSavePath, QVariantMap());
    release->upLoadImageBeforeRelease();
    EXPECT_TRUE(release->isPublishing());
    release->upLoadImageBeforeRelease();  // a second tap while it runs does nothing
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kUploadPath).isEmpty(); }));
    TestUi::tap(TestUi::findWidget(release, "releaseRemoveImage260"));  // pictures stay while they are sent
    EXPECT_EQ(release->selectedPhotos().size(), 2);
    // Back before the uploads have answered: they finish, and the last one's success saves.
    ASSERT_TRUE(TestUi::tap(release->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return release.isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kSavePath).size() == 1; }));
    EXPECT_EQ(requestsTo(kUploadPath).size(), 2);
    EXPECT_EQ(requestsTo(kSavePath).first().field("img_list"), "late,late");
    EXPECT_EQ(requestsTo(kSavePath).first().field("content"), QStringLiteral("走了"));
    // The list that opened it is still there: it hears of the new topic.
    ASSERT_TRUE(waitUntil([&] { return told.count == 1; }));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
}

TEST_F(ReleaseTopicTest, RemindedPeopleAreChosenShownAndSent)
{
    ReleaseTopicViewController* release = openRelease();
    answer("GET", kRemindPath,
           QVariantMap{{"group_names",
                        QVariantList{QVariant(QVariantList{QVariantMap{{"group_name", "好友"}}, person(1, 0), person("2", 1),
                                                           person(3, 1), person(4, 1), person(5, 1), person(6, 1),
                                                           person(8, 1)})}},
                       {"exist_flag", 0}});
    release->remindPeopleSee();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RemindPeopleSeeViewController*>(topScreen()); }));
    auto* picker = qobject_cast<RemindPeopleSeeViewController*>(topScreen());
    ASSERT_TRUE(waitUntil([&] { return picker->people().sectionCount() == 1; }));
    TestUi::saveScreenshot(window.get(), "remind_picker");
    for (int row = 0; row < 7; ++row)  // the non-member sits last and stays unticked
        TestUi::tap(picker->tableView()->cellForRow(IndexPath{0, row}));
    picker->sure();
    ASSERT_TRUE(waitUntil([&] { return topScreen() == release; }));
    ASSERT_EQ(release->remindUsersList().size(), 6);
    ASSERT_TRUE(release->remindUsersTableView());
    EXPECT_EQ(release->remindUsersTableView()->numberOfRows(0), 2);
    // Each reminded person is a button with his name under his round head picture.
    TestUi::settle();
    auto* firstRow = qobject_cast<ShowRemindUsersCell*>(release->remindUsersTableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(firstRow, nullptr);
    EXPECT_EQ(firstRow->button(0)->title(), "人2");
    EXPECT_EQ(firstRow->button(0)->tag(), 270);
    EXPECT_FALSE(firstRow->button(0)->currentImage().isNull()) << "the placeholder head until a picture loads";
    auto* secondRow = qobject_cast<ShowRemindUsersCell*>(release->remindUsersTableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_NE(secondRow, nullptr);
    EXPECT_TRUE(secondRow->button(0)->isVisible());
    EXPECT_FALSE(secondRow->button(1)->isVisible());
    TestUi::saveScreenshot(window.get(), "release_topic_reminded");

    typeText(release, "看看");
    answer("POST", kSavePath, QVariantMap());
    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kSavePath).isEmpty(); }));
    EXPECT_EQ(requestsTo(kSavePath).first().field("user_list"), "2,3,4,5,6,8");
}

TEST_F(ReleaseTopicTest, AnEmptyRemindListExplainsItselfAndCloses)
{
    ReleaseTopicViewController* release = openRelease();
    answer("GET", kRemindPath, QVariantMap{{"group_names", QVariantList()}, {"exist_flag", -1}});
    release->remindPeopleSee();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "您还没有好友或者远程家人"; }));
    EXPECT_EQ(TestUi::shownAlert()->title(), "温馨提示");
    TestUi::answerAlert(0);
    ASSERT_TRUE(waitUntil([&] { return topScreen() == release; }));
    EXPECT_TRUE(release->remindUsersList().isEmpty());
}

TEST_F(ReleaseTopicTest, TheCircleChooserKeepsPeopleOfTheSameCircle)
{
    auto* release = new ReleaseTopicViewController;
    release->setCircle(circleNamed("7", "晨跑俱乐部"));
    release->setAllCircles({circleNamed("007", "晨跑俱乐部"), circleNamed("9", "减脂食谱", 1)});
    release->setReleaseTopicFrom(1);
    pushOnOpener(release);
    release->showRemindPeople({person(3, 1)});
    release->selectCircle();
    ASSERT_TRUE(release->pickView());
    TestUi::saveScreenshot(window.get(), "release_topic_circle_picker");
    release->sureSelectCircle();
    EXPECT_EQ(release->remindUsersList().size(), 1);

    release->selectCircle();
    PickerTurning::turn(release->pickView(), 1);
    release->sureSelectCircle();
    EXPECT_EQ(release->circle().clubId(), "9");
    EXPECT_TRUE(release->remindUsersList().isEmpty());
}

TEST_F(ReleaseTopicTest, TheBoardHidesRemindingAndASharedPictureOpensTheCircle)
{
    ReleaseTopicViewController* board = openRelease(2);
    EXPECT_FALSE(board->remindSeeView()->isVisible());
    typeText(board, "板块");
    answer("POST", kSavePath, QVariantMap());
    board->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return told.count == 1; }));
    EXPECT_FALSE(requestsTo(kSavePath).first().hasField("user_list"));

    auto* shared = new ReleaseTopicViewController;
    shared->setCircle(circleNamed("9", "减脂食谱", 1));
    shared->setAllCircles({circleNamed("9", "减脂食谱", 1)});
    shared->setReleaseTopicFrom(1);
    shared->setReleaseTopicViewControllerDelegate(&told);
    shared->setSelectedPhotos(pictures({{60, 60}}));
    pushOnOpener(shared);
    EXPECT_TRUE(TestUi::findWidget(shared, "releaseTile260"));
    typeText(shared, "分享");
    answerUploads();
    shared->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return topScreen() != shared; }));
    EXPECT_EQ(topScreen()->objectName(), "ClubEssenceAndServeViewController");
    EXPECT_EQ(told.count, 1);  // only the board was told
    EXPECT_EQ(requestsTo(kSavePath).last().field("img_list"), "key1");
}

TEST_F(ReleaseTopicTest, ThePickerTicksThoseChosenBeforeAndClosesOnATechnicalFailure)
{
    ReleaseTopicViewController* release = openRelease();
    release->showRemindPeople({QVariantMap{{"user_id", "2"}}, QVariantMap{{"user_id", 9}}});
    answer("GET", kRemindPath,
           QVariantMap{{"group_names", QVariantList{QVariant(QVariantList{QVariantMap{{"group_name", "好友"}}, person(2, 1),
                                                                         person(3, 1)})}},
                       {"exist_flag", 0}});
    release->remindPeopleSee();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RemindPeopleSeeViewController*>(topScreen()); }));
    auto* picker = qobject_cast<RemindPeopleSeeViewController*>(topScreen());
    ASSERT_TRUE(waitUntil([&] { return picker->people().sectionCount() == 1; }));
    EXPECT_EQ(picker->people().chosen().size(), 1);  // id 2 as a number and as text; 9 is gone
    picker->sure();
    ASSERT_TRUE(waitUntil([&] { return topScreen() == release; }));
    EXPECT_EQ(release->remindUsersList().size(), 1);

    refuse("GET", kRemindPath, "Internal Server Error", 50000);
    release->remindPeopleSee();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "获取失败，请重新获取！"; }));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == release; }));
    EXPECT_EQ(release->remindUsersList().size(), 1);
}

TEST_F(ReleaseTopicTest, PublishScreenAndPickerOnTheSmallScreen)
{
    auto* release = new ReleaseTopicViewController;
    release->setCircle(circleNamed("7", "晨跑俱乐部"));
    release->setAllCircles({circleNamed("7", "晨跑俱乐部"), circleNamed("9", "减脂食谱", 1)});
    release->setReleaseTopicFrom(1);
    release->setSelectedPhotos(pictures({{90, 90}, {120, 80}, {80, 120}, {60, 60}}));
    pushOnOpener(release, 480);
    release->showRemindPeople({person(1, 1), person(2, 1), person(3, 1), person(4, 1), person(5, 1), person(6, 1)});
    TestUi::saveScreenshot(window.get(), "release_topic_480");
    release->selectCircle();
    TestUi::saveScreenshot(window.get(), "release_topic_circle_picker_480");
    release->cancelSelectCircle();

    answer("GET", kRemindPath,
           QVariantMap{{"group_names", QVariantList{QVariant(QVariantList{QVariantMap{{"group_name", "远程家人"}}, person(1, 1),
                                                                         person(7, 0)}),
                                                   QVariant(QVariantList{QVariantMap{{"group_name", "好友"}}, person(2, 1)})}},
                       {"exist_flag", 0}});
    release->remindPeopleSee();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RemindPeopleSeeViewController*>(topScreen()); }));
    auto* picker = qobject_cast<RemindPeopleSeeViewController*>(topScreen());
    ASSERT_TRUE(waitUntil([&] { return picker->people().sectionCount() == 2; }));
    TestUi::saveScreenshot(window.get(), "remind_picker_480");
}

TEST_F(ReleaseTopicTest, AFailedSaveKeepsTheKeysForTheNextSend)
{
    ReleaseTopicViewController* release = openRelease(0, pictures({{80, 80}, {80, 60}}));
    typeText(release, "再试");
    // The two go up side by side and may arrive in either order: each key names its picture by
    // its height at 400 wide.
    answer("GET", kTokenPath, QVariantMap{{"uptoken", "t0k3n"}});
    server->on("POST", kUploadPath, [this](const RecordedRequest& upload) {
        ++uploads;
        int height = 0;
        for (const RecordedPart& part : upload.parts)
            if (part.isFile())
                height = QImage::fromData(part.content).height();
        return ScriptedReply::json(QVariantMap{{"key", QStringLiteral("h%1").arg(height)}});
    });
    refuse("POST", kSavePath, "保存失败");
    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "保存失败"; }));
    EXPECT_FALSE(release->isPublishing());
    TestUi::dismissAlerts();

    answer("POST", kSavePath, QVariantMap());
    release->upLoadImageBeforeRelease();
    ASSERT_TRUE(waitUntil([&] { return told.count == 1; }));
    EXPECT_EQ(uploads, 2);  // nothing uploaded again
    EXPECT_EQ(requestsTo(kTokenPath).size(), 1);
    EXPECT_EQ(requestsTo(kSavePath).last().field("img_list"), "h400,h300");
}

TEST_F(ReleaseTopicTest, ConfirmingNobodyClearsTheChoice)
{
    ReleaseTopicViewController* release = openRelease();
    release->showRemindPeople({person(2, 1)});
    ASSERT_TRUE(release->remindUsersTableView());
    answer("GET", kRemindPath,
           QVariantMap{{"group_names", QVariantList{QVariant(QVariantList{QVariantMap{{"group_name", "好友"}}, person(2, 1)})}},
                       {"exist_flag", 0}});
    release->remindPeopleSee();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RemindPeopleSeeViewController*>(topScreen()); }));
    auto* picker = qobject_cast<RemindPeopleSeeViewController*>(topScreen());
    ASSERT_TRUE(waitUntil([&] { return picker->people().chosen().size() == 1; }));
    TestUi::tap(picker->tableView()->cellForRow(IndexPath{0, 0}));
    picker->sure();
    ASSERT_TRUE(waitUntil([&] { return topScreen() == release; }));
    EXPECT_TRUE(release->remindUsersList().isEmpty());
    EXPECT_FALSE(release->remindUsersTableView());
}

TEST_F(ReleaseTopicTest, AlbumPicturesReachTheTopicAndTheCameraSaysItIsMissing)
{
    ReleaseTopicViewController* release = openRelease(0, pictures({QSize(80, 60)}));
    ASSERT_EQ(release->selectedPhotos().size(), 1);

    // "从相册中选取": the album opens on the chosen pictures, and what the user picks arrives.
    release->addImages();
    ASSERT_TRUE(TestUi::answerAlert(1));
    MultiPhotoPickerController* album = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (album = qobject_cast<MultiPhotoPickerController*>(release->presentedViewController())); }));
    EXPECT_EQ(album->selectedAssets(), release->selectedPhotos());
    QList<PhotoAsset> chosen = pictures({QSize(80, 60), QSize(60, 80), QSize(50, 50)});
    album->pick(chosen);
    ASSERT_TRUE(waitUntil([&] { return release->selectedPhotos().size() == 3 && !release->presentedViewController(); }));
    EXPECT_EQ(release->selectedPhotos(), chosen);
    EXPECT_NE(TestUi::findWidget(release, "releaseTile262"), nullptr);

    // "拍照" on a machine without a camera does nothing and keeps the pictures.
    release->addImages();
    ASSERT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(release->presentedViewController(), nullptr);
    EXPECT_EQ(release->selectedPhotos().size(), 3);
}

// Typing with the keys up, the form ends above them: its circle row and 提醒谁看 scroll into reach,
// and the circle's chooser takes the keys down before it shows where they were.
TEST_F(ReleaseTopicTest, TheRowsUnderTheWordsScrollIntoReachAboveTheKeys)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ReleaseTopicViewController* release = openRelease(1, {}, height);
        typeText(release, QStringLiteral("周末一起去跑步"));
        ASSERT_TRUE(waitUntil([] { return SoftKeyboard::shared()->isShown(); }));
        const int keysTop = int(SoftKeyboard::shared()->frame().top());
        auto* scroll = TestUi::find<ScrollView>(release, "releaseScrollView");
        const auto bottomOnScreen = [&](QWidget* widget) { return widget->mapTo(widget->window(), QPoint(0, widget->height())).y(); };
        ASSERT_TRUE(waitUntil([&] { return bottomOnScreen(scroll) <= keysTop; }))
            << "the form ends at " << bottomOnScreen(scroll) << ", the keys begin at " << keysTop;
        scroll->setContentOffset(scroll->maximumContentOffset());
        TestUi::settle();
        for (const char* row : {"belongCircleTap", "remindSeeTap"}) {
            QWidget* tap = TestUi::find(release, row);
            EXPECT_LE(bottomOnScreen(tap), keysTop) << row;
            EXPECT_TRUE(TestUi::isTappable(tap)) << row;
        }
        TestUi::saveScreenshot(window.get(), QStringLiteral("release_topic_keys_up_%1").arg(height));

        ASSERT_TRUE(TestUi::tap(TestUi::find(release, "belongCircleTap")));
        ASSERT_TRUE(waitUntil([] { return !SoftKeyboard::shared()->isShown(); }));
        EXPECT_TRUE(TestUi::isTappable(TestUi::find(release, "circleChooserSure")));
        ASSERT_TRUE(TestUi::tap(TestUi::find(release, "circleChooserCancel")));
        TestUi::settle();
        navigation->popViewController(false);
        TestUi::settle();
    }
}
