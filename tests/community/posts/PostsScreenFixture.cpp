#include "PostsScreenFixture.h"

#include "community/details/CommentBar.h"
#include "community/details/PostsDetailsViewController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "support/Finger.h"
#include "support/Ui.h"

#include <QPointer>

void PostsScreenFixture::useSmallScreen()
{
    useScreenHeight(480);
}

QString PostsScreenFixture::field(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return pair.second;
    return QString();
}

bool PostsScreenFixture::hasField(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return true;
    return false;
}

void PostsScreenFixture::answerList(const QVariantMap& data, int delayMilliseconds)
{
    answer("GET", kListPath, data, delayMilliseconds);
}

QVariantMap PostsScreenFixture::topic(int index)
{
    return {{"topic_id", 900 + index},
            {"content", QStringLiteral("今天跑了%1公里").arg(index + 3)},
            {"club_name", "晨跑"},
            {"like_count", 5},
            {"like_flag", 0},
            {"collect_count", 3},
            {"collect_flag", 0},
            {"review_count", 0},
            {"created_at", "2015-03-30 11:00:00"},
            {"updated_at", QStringLiteral("2015-03-30 11:%1:00").arg(50 - index, 2, 10, QChar('0'))},
            {"user_info", QVariantMap{{"user_id", 40 + index}, {"account_name", "跑者"}, {"gender", 1}}}};
}

QVariantMap PostsScreenFixture::page(const QList<QVariantMap>& topics, int pageNumber)
{
    QVariantList list;
    for (const QVariantMap& t : topics)
        list << t;
    return {{"topic_list", list}, {"page", pageNumber}};
}

void PostsScreenFixture::answerDetails(const QVariantMap& post)
{
    QVariantMap reply = post;
    reply.insert("review_list", QVariantList());
    answer("GET", QStringLiteral("/api/v5/healths/topic_detail.json"), reply);
}

void PostsScreenFixture::commentOnTheDetailsAndLeaveBeforeTheAnswer(const QString& text, int reviewId)
{
    const QString reviewPath = QStringLiteral("/api/v5/healths/re_topic_save.json");
    QPointer<PostsDetailsViewController> details;
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<PostsDetailsViewController*>(topScreen())) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(QStringLiteral("/api/v5/healths/topic_detail.json")).isEmpty()
                                       && !details->commentBarHostIsBusy(); }));
    TestUi::settle();
    ViewController* below = navigation->viewControllers().value(navigation->viewControllers().size() - 2);
    answer("POST", reviewPath, QVariantMap{{"id", reviewId}, {"img_list", QVariantList()}}, 1500);
    const qsizetype sent = requestsTo(reviewPath).size();
    Finger::tapAt(TestUi::findWidget(details, "postCommentButton"), QPoint(5, 7));
    ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
    TestUi::type(details->commentBar()->textView(), text);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(details->commentBar()->barView(), "commentSendButton")));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(reviewPath).size() == sent + 1; }));
    ASSERT_TRUE(TestUi::tap(details->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return details.isNull() && topScreen() == below; }));
}
