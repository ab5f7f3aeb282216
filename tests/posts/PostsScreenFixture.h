#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The shown widget of that name: a table keeps the rows it took off screen, names and all.
template <typename T>
T* shownNamed(QWidget* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    for (T* widget : root->findChildren<T*>(objectName))
        if (widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

// Post list screens in a real window on a scripted server: the owner (server id 1024,
// "owner_li") is signed in.
class PostsScreenFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";
    static inline const QString kListPath = QStringLiteral("/api/v5/healths/topic_list.json");
    static inline const QString kLikePath = QStringLiteral("/api/v5/healths/topic_like.json");
    static inline const QString kCollectPath = QStringLiteral("/api/v5/healths/topic_collect.json");
    static inline const QString kDeletePath = QStringLiteral("/api/v5/healths/topic_del.json");

    void SetUp() override;
    void TearDown() override;

    // A stack whose root is a plain screen, with `screen` pushed on it.
    void pushOnOpener(ViewController* screen);
    ViewController* topScreen() const;
    // A new window of the 480-point screen (back to 568 at the end of the test).
    void useSmallScreen();

    QList<RecordedRequest> requestsTo(const QString& path) const;
    static QString field(const RecordedRequest& request, const QString& key);
    static bool hasField(const RecordedRequest& request, const QString& key);
    void answerList(const QVariantMap& data, int delayMilliseconds = 0);
    void answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void refuse(const QByteArray& verb, const QString& path, const QString& message, int code = 40300);

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
    static void setReachable(bool reachable);

    // A post as the server sends it.
    static QVariantMap topic(int index);
    static QVariantMap page(const QList<QVariantMap>& topics, int pageNumber = 1);

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};
