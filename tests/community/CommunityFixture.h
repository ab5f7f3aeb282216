#pragma once

#include "support/SignedInScreenFixture.h"

#include <QPointer>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;
class ZazAzozuvMainViewController;

// The community pages in a real window on a scripted server: the owner (server id 1024,
// "owner_li") is signed in and the theme is fixed.
class CommunityFixture : public SignedInScreenFixture
{
protected:
    static inline const QString kHomePath = QStringLiteral("/api/v5/healths/health_main.json");
    static inline const QString kRelationPath = QStringLiteral("/api/v5/healths/user_relation.json");
    static inline const QString kHotPath = QStringLiteral("/api/v5/healths/topic_index.json");
    static inline const QString kTopicPath = QStringLiteral("/api/v5/healths/topic_detail.json");
    static inline const QString kAffiliatePath = QStringLiteral("/api/v5/healths/affiliate_status.json");

    void SetUp() override;

    // The home as the tab shows it: root of its own stack in the window.
    ZazAzozuvMainViewController* showHome();

    static QString queryValue(const RecordedRequest& request, const QString& key);
    void answer(const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void refuse(const QString& path, const QString& message, int code = 40300);

    // A home reply with `banners` banners, two articles and `circles` circles.
    static QVariantMap homeData(int banners = 3, int circles = 2, int columns = 2);
    static QVariantMap circleDic(int index, int clubType = 0);
    static QVariantMap topicDic(int index);
};
