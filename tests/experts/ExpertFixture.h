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

// The expert pages in a real window on a scripted server: the owner (server id 1024) is signed
// in and the theme is fixed.
class ExpertFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";
    static inline const QString kListPath = QStringLiteral("/api/v5/healths/expert_list.json");
    static inline const QString kDetailPath = QStringLiteral("/api/v5/healths/expert_detail.json");
    static inline const QString kFollowPath = QStringLiteral("/api/v5/healths/user_attention.json");
    static inline const QString kSavePath = QStringLiteral("/api/v5/healths/affiliate_save.json");
    static inline const QString kClubExpertsPath = QStringLiteral("/api/v5/healths/club_expert_list.json");

    void SetUp() override;
    void TearDown() override;

    // A stack whose root is a plain screen, with `screen` pushed on it.
    void pushOnOpener(ViewController* screen, int screenHeight = 568);
    ViewController* topScreen() const;

    QList<RecordedRequest> requestsTo(const QString& path) const;
    void answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void refuse(const QByteArray& verb, const QString& path, const QString& message, int code = 40300);

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
    static void setReachable(bool reachable);

    // An entry of an expert list.
    static QVariantMap expertEntry(int id, int relationStatus = 0);
    static QVariantList expertEntries(int from, int count);
    QString saveShot(const QString& name) const;

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};
