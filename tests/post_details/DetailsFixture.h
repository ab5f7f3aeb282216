#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The post screens in a real window on a scripted server, with the owner (server id 1024,
// "owner_li") signed in and pictures uploaded to the same server.
class DetailsFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";
    static inline const QString kTopicPath = QStringLiteral("/api/v5/healths/topic_detail.json");
    static inline const QString kReviewPath = QStringLiteral("/api/v5/healths/re_topic_save.json");
    static inline const QString kSavePath = QStringLiteral("/api/v5/healths/topic_save.json");
    static inline const QString kLikePath = QStringLiteral("/api/v5/healths/topic_like.json");
    static inline const QString kTokenPath = QStringLiteral("/api/v5/files/uptoken.json");
    static inline const QString kRemindPath = QStringLiteral("/api/v5/healths/user_remind_list.json");
    static inline const QString kUploadPath = QStringLiteral("/upload");

    void SetUp() override;
    void TearDown() override;

    // A stack whose root is a plain screen, with `screen` pushed on it, at `height` points.
    void pushOnOpener(ViewController* screen, int height = 568);
    ViewController* topScreen() const;

    QList<RecordedRequest> requestsTo(const QString& path) const;
    void answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void refuse(const QByteArray& verb, const QString& path, const QString& message, int code = 40300);
    // The cloud store names each upload "key<n>" in the order they arrive; `failing` ones get no key.
    void answerUploads(const QList<int>& failing = {});
    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
    static void setReachable(bool reachable);

    static QVariantMap review(int id, int reId = 0, int topicTo = 0);
    // A comment and `replies` replies to it, ids counting up from `first`.
    static QVariantList thread(int first, int replies);
    static QVariantMap postDic(const QVariantList& threads = {}, const QVariantList& likes = {});

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    int uploads = 0;
};
