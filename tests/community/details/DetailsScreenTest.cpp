#include "DetailsFixture.h"

#include "community/details/CommentBar.h"
#include "ui/HeadImageCropper.h"
#include "community/details/PostsDetailsCell.h"
#include "community/details/PostsDetailsLikeListView.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/details/ReviewRowCell.h"
#include "community/rules/TopicReview.h"
#include "platform/kit/Button.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SimulatedCamera.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Window.h"
#include "community/rules/User.h"

#include "support/Finger.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// What the review rows show, top to bottom: a review's content, "+" / "-" for a switch.
QStringList shownRows(PostsDetailsViewController* details)
{
    QStringList rows;
    for (const auto& frame : details->reviewRowFrames()) {
        if (frame->kind() == ReviewRowFrame::Kind::MoreReplies)
            rows << (TopicReview::isExpanded(frame->oneReview()) ? "-" : "+");
        else
            rows << frame->oneReview().value("content").toString();
    }
    return rows;
}

QVariantList likers(int count)
{
    QVariantList likes;
    for (int i = 0; i < count; ++i)
        likes.append(QVariantMap{{"user_id", 200 + i}, {"account_name", QStringLiteral("赞%1").arg(i)}, {"role_type", 0}});
    return likes;
}

class DetailsScreenTest : public DetailsFixture
{
protected:
    PostsDetailsViewController* openDetails(const QVariantMap& post, int height = 568)
    {
        answer("GET", kTopicPath, post);
        auto* details = new PostsDetailsViewController;
        details->setPosts(Posts(post));
        pushOnOpener(details, height);
        // The first page replaces the post the opener gave.
        const Posts* given = details->posts().get();
        EXPECT_TRUE(waitUntil([&] { return details->posts().get() != given; }));
        TestUi::settle();
        return details;
    }

    QWidget* rowCell(PostsDetailsViewController* details, int row)
    {
        details->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Middle);
        TestUi::settle();
        return details->tableView()->cellForRow(IndexPath{0, row});
    }
};

} // namespace

TEST_F(DetailsScreenTest, LongThreadsFoldAndUnfoldByTheirSwitch)
{
    for (int height : {568, 480}) {
        PostsDetailsViewController* details = openDetails(postDic({thread(10, 4), thread(20, 5)}, likers(3)), height);
        ASSERT_EQ(details->tableView()->numberOfRows(0), 2 + 5 + 6);
        EXPECT_EQ(shownRows(details).last(), "+");
        TestUi::saveScreenshot(window.get(), QStringLiteral("post_details_folded%1").arg(height == 480 ? "_480" : ""));

        Finger::tapAt(rowCell(details, 12), QPoint(160, 8));
        ASSERT_TRUE(waitUntil([&] { return shownRows(details).last() == "-"; }));
        EXPECT_EQ(shownRows(details).mid(5, 6).first(), "第20条评论");
        EXPECT_EQ(details->tableView()->numberOfRows(0), 2 + 5 + 7);
        TestUi::saveScreenshot(window.get(), QStringLiteral("post_details_unfolded%1").arg(height == 480 ? "_480" : ""));
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(DetailsScreenTest, EmptyLaterPageAsksForTheSamePageAgain)
{
    PostsDetailsViewController* details = openDetails(postDic({QVariant(thread(10, 1))}));
    answer("GET", kTopicPath, QVariantMap{{"review_list", QVariantList()}});
    details->loadMoreData();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kTopicPath).size() == 2 && !details->commentBarHostIsBusy(); }));
    details->loadMoreData();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kTopicPath).size() == 3 && !details->commentBarHostIsBusy(); }));
    EXPECT_EQ(requestsTo(kTopicPath).at(1).field("page"), "2");
    EXPECT_EQ(requestsTo(kTopicPath).at(2).field("page"), "2");

    answer("GET", kTopicPath, QVariantMap{{"review_list", QVariantList{QVariant(thread(50, 6))}}});
    details->loadMoreData();
    ASSERT_TRUE(waitUntil([&] { return details->currentPage() == 2; }));
    EXPECT_EQ(shownRows(details), QStringList({"第10条评论", "第11条评论", "第50条评论", "第51条评论", "第52条评论",
                                               "第53条评论", "第54条评论", "+"}));
}

TEST_F(DetailsScreenTest, CommentsGoFirstAndSwitchesStillFoldTheirOwnThread)
{
    PostsDetailsViewController* details = openDetails(postDic({QVariant(thread(10, 6))}));
    for (int i = 0; i < 2; ++i) {
        answer("POST", kReviewPath, QVariantMap{{"id", 700 + i}, {"img_list", QVariantList()}});
        Finger::tapAt(TestUi::findWidget(rowCell(details, 0), "postCommentButton"), QPoint(5, 7));
        ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
        TestUi::type(details->commentBar()->textView(), QStringLiteral("新评论%1").arg(i));
        TestUi::tap(TestUi::findWidget(details->commentBar()->barView(), "commentSendButton"));
        ASSERT_TRUE(waitUntil([&] { return !details->commentBar()->isOpen(); }));
    }
    EXPECT_EQ(requestsTo(kReviewPath).first().field("topic_id"), "900");
    EXPECT_EQ(requestsTo(kReviewPath).first().field("content"), "新评论0");
    EXPECT_FALSE(requestsTo(kReviewPath).first().hasField("re_id"));
    EXPECT_EQ(shownRows(details).mid(0, 3), QStringList({"新评论1", "新评论0", "第10条评论"}));
    EXPECT_EQ(details->posts()->reviewCount(), 14);

    Finger::tapAt(rowCell(details, 2 + 2 + 5), QPoint(160, 8));
    ASSERT_TRUE(waitUntil([&] { return shownRows(details).last() == "-"; }));
    EXPECT_EQ(shownRows(details).at(8), "第16条评论");

    // The first page again, now with the two comments: the long thread folds, and its switch
    // still unfolds that thread.
    answer("GET", kTopicPath, postDic({QVariant(QVariantList{QVariant(review(701))}),
                                       QVariant(QVariantList{QVariant(review(700))}), QVariant(thread(10, 6))}));
    details->getData();
    ASSERT_TRUE(waitUntil([&] { return shownRows(details).size() == 2 + 5 + 1; }));
    EXPECT_EQ(shownRows(details).last(), "+");
    Finger::tapAt(rowCell(details, 2 + 2 + 5), QPoint(160, 8));
    ASSERT_TRUE(waitUntil([&] { return shownRows(details).last() == "-"; }));
    EXPECT_EQ(shownRows(details).mid(2, 7), QStringList({"第10条评论", "第11条评论", "第12条评论", "第13条评论", "第14条评论",
                                                          "第15条评论", "第16条评论"}));
}

TEST_F(DetailsScreenTest, RepliesNameTheThreadAndDraftsFollowTheirReview)
{
    PostsDetailsViewController* details = openDetails(postDic({thread(10, 2), thread(20, 0)}));
    // A reply to the reply in row 3 (id 11, in the thread of comment 10).
    Finger::tapAt(rowCell(details, 3), QPoint(280, 5));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    TextView* text = details->commentBar()->textView();
    EXPECT_EQ(text->placeholder(), "@读者11");
    TestUi::type(text, "草稿");
    // Another row closes the bar and keeps the draft for review 11 only.
    Finger::tapAt(rowCell(details, 5), QPoint(280, 5));
    ASSERT_TRUE(waitUntil([&] { return !details->commentBar()->isOpen(); }));
    Finger::tapAt(rowCell(details, 5), QPoint(280, 5));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    EXPECT_EQ(details->commentBar()->textView()->text(), "");
    details->commentBar()->close(false);

    // A comment sent meanwhile shifts the rows; the draft stays with review 11.
    answer("POST", kReviewPath, QVariantMap{{"id", 800}});
    Finger::tapAt(TestUi::findWidget(rowCell(details, 0), "postCommentButton"), QPoint(5, 7));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    EXPECT_EQ(details->commentBar()->textView()->text(), "");
    TestUi::type(details->commentBar()->textView(), "顶");
    TestUi::tap(TestUi::findWidget(details->commentBar()->barView(), "commentSendButton"));
    ASSERT_TRUE(waitUntil([&] { return !details->commentBar()->isOpen(); }));
    Finger::tapAt(rowCell(details, 3), QPoint(280, 5));  // now review 10
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    EXPECT_EQ(details->commentBar()->textView()->text(), "");
    details->commentBar()->close(false);
    Finger::tapAt(rowCell(details, 4), QPoint(280, 5));  // review 11
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    EXPECT_EQ(details->commentBar()->textView()->text(), "草稿");

    answer("POST", kReviewPath, QVariantMap{{"id", 801}});
    TestUi::tap(TestUi::findWidget(details->commentBar()->barView(), "commentSendButton"));
    ASSERT_TRUE(waitUntil([&] { return !details->commentBar()->isOpen(); }));
    const RecordedRequest reply = requestsTo(kReviewPath).last();
    EXPECT_EQ(reply.field("re_id"), "10");
    EXPECT_EQ(reply.field("re_id_second"), "11");
    EXPECT_EQ(reply.field("topic_to"), "111");
    EXPECT_EQ(shownRows(details).mid(1, 4), QStringList({"第10条评论", "第11条评论", "第12条评论", "草稿"}));
}

TEST_F(DetailsScreenTest, TheLimitAlertsOnceAndEmojiObeyIt)
{
    PostsDetailsViewController* details = openDetails(postDic());
    Finger::tapAt(TestUi::findWidget(rowCell(details, 0), "postCommentButton"), QPoint(5, 7));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    TextView* text = details->commentBar()->textView();
    TestUi::type(text, QString(140, 'a') + "b");
    EXPECT_EQ(text->text(), QString(140, 'a'));
    // The bar grew with its lines, up to its limit.
    EXPECT_GT(details->commentBar()->barView()->height(), CommentBar::barHeight);
    EXPECT_LE(details->commentBar()->barView()->height(), 80);
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "评论不能过长！"; }));
    TestUi::dismissAlerts();
    TestUi::type(text, "c");
    TestUi::settle();
    EXPECT_TRUE(TestUi::alertMessages().isEmpty());

    text->setText(QString(139, 'a'));
    details->commentBar()->chooseExpression();
    TestUi::settle();
    auto* panel = details->commentBar()->emojiPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(details->commentBar()->keyboardHeight(), CommentBar::emojiPanelHeight);
    auto* face = panel->findChild<Button*>(QStringLiteral("faceKey0"));
    ASSERT_TRUE(face);
    TestUi::tap(face);
    EXPECT_EQ(text->text(), QString(139, 'a'));  // a two-unit emoji would pass the limit
    text->setText("ab");
    TestUi::tap(face);
    EXPECT_EQ(text->text().size(), 4);
    TestUi::tap(panel->findChild<Button*>(QStringLiteral("faceDeleteKey")));
    EXPECT_EQ(text->text(), "ab");
    TestUi::saveScreenshot(window.get(), "post_details_bar_emoji");
}

TEST_F(DetailsScreenTest, SendsAreRefusedPlainlyWhenTheyCannotGo)
{
    PostsDetailsViewController* details = openDetails(postDic({QVariant(thread(10, 0))}));
    Finger::tapAt(TestUi::findWidget(rowCell(details, 0), "postCommentButton"), QPoint(5, 7));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    details->commentBar()->send();
    EXPECT_EQ(TestUi::alertMessage(), "请输入评论内容！");
    TestUi::dismissAlerts();

    TestUi::type(details->commentBar()->textView(), "有图");
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(QColor(90, 160, 220));
    details->commentBar()->addCommentImage(picture);
    TestUi::saveScreenshot(window.get(), "post_details_bar_picture");
    answerUploads({1});
    details->commentBar()->send();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "图片上传失败，请重试！"; }));
    EXPECT_TRUE(requestsTo(kReviewPath).isEmpty());
    EXPECT_TRUE(details->commentBar()->isOpen());
    EXPECT_EQ(details->commentBar()->textView()->text(), "有图");
    EXPECT_TRUE(details->commentBar()->picturePanel());
    TestUi::dismissAlerts();

    answer("POST", kReviewPath, QVariantMap{{"id", 900}, {"img_list", QVariantList{QVariantMap{{"thumb", "t"}}}}});
    details->commentBar()->send();
    ASSERT_TRUE(waitUntil([&] { return !details->commentBar()->isOpen(); }));
    EXPECT_EQ(requestsTo(kReviewPath).last().field("img_list"), "key2");
    EXPECT_FALSE(TopicReview::firstPicture(details->reviewRowFrames().front()->oneReview()).isEmpty());
    // The new comment's picture opens large.
    Finger::tapAt(TestUi::findWidget(rowCell(details, 2), "reviewPictureTap"), QPoint(40, 40));
    ASSERT_TRUE(waitUntil([] {
        for (QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<PhotoBrowser*>(widget) && widget->isVisible())
                return true;
        return false;
    }));
}

TEST_F(DetailsScreenTest, LikesChangeAtOnceAndComeBackOffline)
{
    PostsDetailsViewController* details = openDetails(postDic({}, likers(4)));
    answer("POST", kLikePath, QVariantMap());
    TestUi::tap(TestUi::findWidget(rowCell(details, 0), "postLikeButton"));
    EXPECT_EQ(details->posts()->likeCount(), 5);
    EXPECT_EQ(details->posts()->likeList()->last().toMap().value("user_id"), kOwnerServerId);
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kLikePath).isEmpty(); }));
    EXPECT_EQ(requestsTo(kLikePath).first().field("request_flag"), "1");
    auto* postRow = static_cast<PostsDetailsCell*>(rowCell(details, 0));
    ASSERT_TRUE(waitUntil([&] { return !postRow->isRequesting(); }));

    setReachable(false);
    TestUi::tap(TestUi::findWidget(rowCell(details, 0), "postLikeButton"));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(details->posts()->likeCount(), 5);
    EXPECT_EQ(details->posts()->likeFlag(), 1);
    EXPECT_EQ(details->posts()->likeList()->size(), 5);
}

TEST_F(DetailsScreenTest, TheLikesRowShowsFifteenUntilItsCountIsTapped)
{
    PostsDetailsViewController* details = openDetails(postDic({}, likers(20)));
    auto* list = qobject_cast<PostsDetailsLikeListView*>(TestUi::findWidget(rowCell(details, 1), "likeListView"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names().shownCount(), 15);
    EXPECT_TRUE(list->names().text().endsWith("等20人点赞"));
    // Below the last line folds and unfolds like the count text.
    Finger::tapAt(list, QPoint(10, list->height() - 2));
    ASSERT_TRUE(waitUntil([&] {
        auto* shown = qobject_cast<PostsDetailsLikeListView*>(TestUi::findWidget(rowCell(details, 1), "likeListView"));
        return shown && shown->names().shownCount() == 20;
    }));
}

TEST_F(DetailsScreenTest, AKickedSessionOnALikeSignsOut)
{
    PostsDetailsViewController* details = openDetails(postDic());
    refuse("POST", kLikePath, "您的账号已在另外一台设备上登录，请重新登录！", 40101);
    TestUi::tap(TestUi::findWidget(rowCell(details, 0), "postLikeButton"));
    ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); }));
}

TEST_F(DetailsScreenTest, ReplyNamesOpenTheirOwnPeople)
{
    PostsDetailsViewController* details = openDetails(postDic());
    struct Case {
        QVariantMap reply;
        QString addresseeOpens;
    };
    const QVariantMap toOther{{"id", 2}, {"re_id", 1}, {"user_id", 6}, {"role_type", 0}, {"account_name", "乙"},
                              {"topic_to", 5}, {"topic_to_name", "甲"}, {"topic_to_role_type", 1}, {"content", "好"}};
    QVariantMap toSelf = toOther;
    toSelf.insert("topic_to", 6);
    toSelf.insert("topic_to_name", "乙");
    for (const Case& c : {Case{toOther, "5"}, Case{toSelf, "6"}}) {
        auto* cell = new ReviewRowCell(ReviewRowFrame::Kind::Reply, details);
        cell->setGeometry(0, 0, 320, 40);
        cell->setFrame(std::make_shared<ReviewRowFrame>(c.reply));
        QStringList opened;
        cell->personTapped = [&](const User& user) { opened << user.userId(); };
        cell->show();
        LinkLabel* text = cell->contentLabel();
        const int addresseeAt = int(QString("乙回复").size());
        Finger::tapAt(text, text->characterRect(0).center().toPoint());
        Finger::tapAt(text, text->characterRect(addresseeAt).center().toPoint());
        EXPECT_EQ(opened, QStringList({"6", c.addresseeOpens}));
        delete cell;
    }
}

TEST_F(DetailsScreenTest, TheBarWithPictureAndEmojiOnTheSmallScreen)
{
    PostsDetailsViewController* details = openDetails(postDic({QVariant(thread(10, 2))}), 480);
    Finger::tapAt(rowCell(details, 3), QPoint(280, 5));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    // The bar rests on the keyboard, with the answered row just above it.
    const QRect bar = details->commentBar()->barView()->geometry();
    EXPECT_EQ(bar.bottom() + 1, ScreenProfile::pageHeight() - SoftKeyboard::shared()->height());
    TableView* table = details->tableView();
    ASSERT_TRUE(waitUntil([&] {
        return table->rectForRow(IndexPath{0, 3}).bottom() - int(table->contentOffset().y()) == bar.top() - 1;
    }));
    SoftKeyboard::shared()->setHeight(252);  // a taller keyboard lifts the bar with it
    ASSERT_TRUE(waitUntil([&] {
        return details->commentBar()->barView()->geometry().bottom() + 1 == ScreenProfile::pageHeight() - 252;
    }));
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(QColor(220, 140, 90));
    details->commentBar()->addCommentImage(picture);
    TestUi::saveScreenshot(window.get(), "post_details_bar_picture_480");
    details->commentBar()->chooseExpression();
    TestUi::settle();
    EXPECT_EQ(details->commentBar()->barView()->geometry().bottom() + 1,
              ScreenProfile::pageHeight() - CommentBar::emojiPanelHeight);
    TestUi::saveScreenshot(window.get(), "post_details_bar_emoji_480");
}

// A picture for a comment, taken or chosen from the album: the keys the bar held go down for the
// camera, the album and the cropper, whose buttons all lie clear of them, and come back to the
// bar once the picture is in.
TEST_F(DetailsScreenTest, TheKeysGiveWayToTheCameraTheAlbumAndTheCropperOfACommentPicture)
{
    for (int height : {568, 480}) {
        for (int source : {0, 1}) {
            SCOPED_TRACE(std::to_string(height) + (source == 0 ? " 拍照" : " 从相册中选取"));
            CameraSource::setCurrent(std::make_unique<SimulatedCamera>(SimulatedCamera::Kind::Rear));
            useScreenHeight(height);
            PostsDetailsViewController* details = openDetails(postDic({QVariant(thread(10, 2))}), height);
            Finger::tapAt(rowCell(details, 3), QPoint(280, 5));
            ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen() && SoftKeyboard::shared()->isShown(); }));
            ASSERT_TRUE(TestUi::tap(TestUi::findWidget(details, "commentPictureButton")));
            ASSERT_TRUE(TestUi::answerAlert(source));
            TestUi::settle();
            auto* picker = qobject_cast<ImagePickerController*>(details->presentedViewController());
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(picker), QStringList());
            QImage photo(640, 480, QImage::Format_RGB32);
            photo.fill(QColor(90, 160, 220));
            if (source == 0) {
                CameraCaptureView* camera = picker->cameraView();
                ASSERT_NE(camera, nullptr);
                ASSERT_TRUE(waitUntil([&] { return camera->hasFrame(); }));
                ASSERT_TRUE(TestUi::tap(camera->shutterButton()));
                ASSERT_TRUE(waitUntil([&] { return !camera->still().isNull(); }));
                EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(picker), QStringList()) << "重拍 and 使用照片 in reach";
                ASSERT_TRUE(TestUi::tap(camera->useButton()));
            } else {
                picker->pick(photo);
            }
            HeadImageCropper* cropper = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (cropper = qobject_cast<HeadImageCropper*>(details->presentedViewController())); }));
            TestUi::settle();
            EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(cropper), QStringList());
            EXPECT_FALSE(SoftKeyboard::shared()->isShown()) << "the square is whole in sight";
            TestUi::saveScreenshot(window.get(), QStringLiteral("post_details_comment_cropper_%1_%2").arg(source).arg(height));
            ASSERT_TRUE(TestUi::tap(TestUi::findWidget(cropper, "confirmButton")));
            ASSERT_TRUE(waitUntil([&] { return details->presentedViewController() == nullptr; }));
            EXPECT_NE(details->commentBar()->picturePanel(), nullptr);
            EXPECT_TRUE(waitUntil([&] { return SoftKeyboard::shared()->isShown(); })) << "the bar takes the keys again";
        }
    }
}

// The comment box grows with its text and scrolls once it holds more than four lines; whatever it
// holds, the line being written is whole in sight, and up to four lines every line is, a draft
// offered again too.
TEST_F(DetailsScreenTest, TheCommentBoxShowsItsLinesWholeAsItGrows)
{
    // Less than a line of the box each.
    const QString chunk = QStringLiteral("今天跑了五公里感觉很好");
    const auto laidLines = [](TextView* box) {
        int lines = 0;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        return lines;
    };
    for (int height : {568, 480}) {
        useScreenHeight(height);
        PostsDetailsViewController* details = openDetails(postDic({QVariant(thread(10, 2))}), height);
        Finger::tapAt(TestUi::findWidget(details, "postCommentButton"), QPoint(5, 7));
        ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen() && SoftKeyboard::shared()->isShown(); }));
        TextView* box = details->commentBar()->textView();
        QWidget* bar = details->commentBar()->barView();
        for (int chunks = 1; laidLines(box) <= 4; ++chunks) {
            TestUi::type(box, chunk);
            TestUi::settle();
            const int lines = laidLines(box);
            SCOPED_TRACE(std::to_string(height) + " points, " + std::to_string(lines) + " lines");
            EXPECT_TRUE(QRect(QPoint(), bar->size()).contains(box->geometry())) << "the box lies inside its bar";
            EXPECT_EQ(bar->geometry().bottom() + 1, ScreenProfile::pageHeight() - SoftKeyboard::shared()->height());
            const QRect cursor = box->cursorRect();
            EXPECT_GE(cursor.top(), 0) << "the line being written is cut at its top";
            EXPECT_LE(cursor.bottom(), box->viewport()->height()) << "the line being written is cut at its foot";
            if (lines <= 4) {
                EXPECT_EQ(box->verticalScrollBar()->value(), 0) << "the first line is pushed out";
                // The margin under the last line may go; its letters may not.
                EXPECT_LE(box->document()->size().height() - box->document()->documentMargin(), box->viewport()->height())
                    << "the last line is cut";
            }
            TestUi::saveScreenshot(window.get(), QStringLiteral("post_details_comment_box_%1_%2").arg(chunks).arg(height));
        }
        // A draft of three lines, offered again when the bar opens, shows whole at once.
        details->commentBar()->textView()->setText(chunk + chunk + chunk);
        details->commentBar()->close(false);
        TestUi::settle();
        Finger::tapAt(TestUi::findWidget(details, "postCommentButton"), QPoint(5, 7));
        ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen() && SoftKeyboard::shared()->isShown(); }));
        TestUi::settle();
        box = details->commentBar()->textView();
        EXPECT_EQ(box->text(), chunk + chunk + chunk);
        EXPECT_EQ(box->verticalScrollBar()->value(), 0) << "the draft's first line is pushed out";
        EXPECT_LE(box->document()->size().height() - box->document()->documentMargin(), box->viewport()->height())
            << "the draft's last line is cut";
        TestUi::saveScreenshot(window.get(), QStringLiteral("post_details_comment_box_draft_%1").arg(height));
        details->commentBar()->close(false);
        navigation->popViewController(false);
        TestUi::settle();
    }
}
