#pragma once

#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "support/TestHttpServer.h"

#include <QPointer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A signed-in account owner on 10 June 2015 with a window whose navigation stack starts at a
// plain page, against a scripted server.
class DiaryFixture : public ::testing::Test
{
protected:
    static QString path(const char* endpoint);
    static QVariantMap dayReply(const QString& date, int basic = 1500, int intake = 0, int consume = 0,
                                const QVariantList& foods = {});

    void SetUp() override;
    void TearDown() override;
    void signIn(const QString& usertype = QStringLiteral("0"), const QString& session = QStringLiteral("session-77"));
    void open(int screenHeight = 568);
    ViewController* top() const { return navigation->topViewController(); }
    // Pushes the diary as its opener does, on the given day.
    ViewController* pushDiary(const QVariantMap& reply, const QString& firstDate = QStringLiteral("2015-06-01"));
    int requestsTo(const char* endpoint) const;
    RecordedRequest lastRequestTo(const char* endpoint) const;
    QString takeAlert();
    QString shot(const QString& name);

    TestHttpServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> navigation;
    QPointer<ViewController> root;
};
