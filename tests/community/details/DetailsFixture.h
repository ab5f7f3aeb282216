#pragma once

#include "support/SignedInScreenFixture.h"

#include <QPointer>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The post screens in a real window on a scripted server, with the owner (server id 1024,
// "owner_li") signed in and pictures uploaded to the same server.
class DetailsFixture : public SignedInScreenFixture
{
protected:
    static inline const QString kTopicPath = QStringLiteral("/api/v5/healths/topic_detail.json");
    static inline const QString kReviewPath = QStringLiteral("/api/v5/healths/re_topic_save.json");
    static inline const QString kSavePath = QStringLiteral("/api/v5/healths/topic_save.json");
    static inline const QString kLikePath = QStringLiteral("/api/v5/healths/topic_like.json");
    static inline const QString kTokenPath = QStringLiteral("/api/v5/files/uptoken.json");
    static inline const QString kRemindPath = QStringLiteral("/api/v5/healths/user_remind_list.json");
    static inline const QString kUploadPath = QStringLiteral("/upload");

    void SetUp() override;
    bool activatesWindow() const override { return true; }

    // A stack whose root is a plain screen, with `screen` pushed on it, at `height` points.
    void pushOnOpener(ViewController* screen, int height = 568);

    // The cloud store names each upload "key<n>" in the order they arrive; `failing` ones get no key.
    void answerUploads(const QList<int>& failing = {});

    static QVariantMap review(int id, int reId = 0, int topicTo = 0);
    // A comment and `replies` replies to it, ids counting up from `first`.
    static QVariantList thread(int first, int replies);
    static QVariantMap postDic(const QVariantList& threads = {}, const QVariantList& likes = {});

    int uploads = 0;
};
