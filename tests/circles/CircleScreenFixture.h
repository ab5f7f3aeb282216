#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// Circle screens in a real window on a scripted server, the owner (server id 1024) signed in.
class CircleScreenFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";
    static inline const QString kListPath = QStringLiteral("/api/v5/healths/club_list.json");
    static inline const QString kDetailPath = QStringLiteral("/api/v5/healths/club_detail.json");
    static inline const QString kPremisePath = QStringLiteral("/api/v5/healths/club_join_premise.json");
    static inline const QString kJoinExitPath = QStringLiteral("/api/v5/healths/club_join_exit_save.json");
    static inline const QString kFeedPath = QStringLiteral("/api/v5/healths/club_expert_index.json");

    void SetUp() override;
    void TearDown() override;

    // A stack whose root is a plain screen, with `screen` pushed on it.
    void pushOnOpener(ViewController* screen);
    ViewController* topScreen() const;
    // A fresh window of that height for the next screen.
    void useScreenHeight(int height);

    QList<RecordedRequest> requestsTo(const QString& path) const;
    void answer(const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void answerPost(const QString& path, const QVariant& data = QVariantMap(), int delayMilliseconds = 0);
    void refuse(const QString& path, const QString& message, const QByteArray& verb = "GET", int code = 40300);

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
    static void setReachable(bool reachable);

    // A circle dictionary as the server sends it.
    static QVariantMap circleDic(int id, int clubType, int status, int purview, int members = 10);

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};
