#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The people screens in a real window on a scripted server: the owner (server id 1024, account
// "owner_li") is signed in, the scale link sits on a simulated central and the theme is fixed.
class PeopleFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";
    static const QColor kTheme;

    void SetUp() override;
    void TearDown() override;

    // A local household member with his own server id; returns his local row id.
    static QString addMember(const QString& serverId, const QString& nickName, int usertype,
                             const QVariantMap& more = {});
    static void addFriend(const QString& userId, const QString& accountName, const QVariantMap& more = {});
    static void addCircle(const QString& clubId, const QString& name, int clubType);
    static QVariantMap owner();

    // A stack whose root is a plain screen, shown in the window.
    QuenvarBaseUINavigationController* showOpener();
    void push(ViewController* screen);
    ViewController* topScreen() const;

    // The requests the server received on one path ("/api/v5/...").
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void answer(const QByteArray& verb, const QString& path, const QVariant& data);
    void refuse(const QByteArray& verb, const QString& path, const QString& message, int code = 40300);

    static QString alertMessage() { return TestUi::alertMessage(); }
    static QStringList alertMessages() { return TestUi::alertMessages(); }
    static void dismissAlerts() { TestUi::dismissAlerts(); }
    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000);
    static void setReachable(bool reachable);

    // The relation-list reply with the four groups, each led by its heading.
    static QVariantMap relationReply(const QVariantList& family, const QVariantList& friends,
                                     const QVariantList& circles = {});

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};
