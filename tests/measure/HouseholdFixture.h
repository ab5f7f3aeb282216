#pragma once

#include "api/PublicParameters.h"
#include "measure/MeasurementSaving.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/health/HealthStore.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <functional>
#include <memory>

// A household of three on the phone (the owner, local id 1 and server id 42; a family member,
// id 2 and server id 43; a baby, id 3 and server id 44), the owner as current user, a scripted
// server and a clock fixed at 2015-06-01 08:30:12.
class HouseholdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(8, 30, 12)));
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        PublicParameters::setSessionKeySource({});
        DBUser().saveUserInfo(person("42", "owner", "0", "1985-02-03", "175", "1"), 0);
        DBUser().saveUserInfo(person("43", "mum", "1", "1960-05-05", "160", "0"), 1);
        DBUser().saveUserInfo(person("44", "kid", "3", "2014-10-01", "70", "1"), 3);
        makeCurrent(QStringLiteral("1"));
    }

    void TearDown() override
    {
        server.reset();
        HealthStore::setHealthDataAvailable(true);
    }

    static QVariantMap person(const QString& serverId, const QString& nickName, const QString& usertype,
                              const QString& birthday, const QString& height, const QString& gender)
    {
        return {{"user_name", "u" + serverId}, {"usertype", usertype},
                {"terminal_user_session_key", "session-" + serverId}, {"serverID", serverId},
                {"height", height}, {"rank", "12.5"}, {"gender", gender}, {"birthday", birthday},
                {"nick_name", nickName}, {"account_name", nickName}, {"infoServerid", "7" + serverId},
                {"waistline", "80"}, {"hip", "92"}, {"role_type", "0"}};
    }

    static QVariantMap user(const QString& localId) { return DBUser().findWithUid(localId); }
    static void makeCurrent(const QString& localId) { QuenvarUserDefault::SaveCurrentUser(user(localId)); }
    static void setOffline() { Reachability::shared()->setForced(false); }

    // Spins the event loop until `done` holds.
    static bool waitFor(const std::function<bool()>& done, int timeoutMilliseconds = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMilliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Lets every posted task run.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Waits until the saves have their rows on the disk and the health store has done what it
    // was asked, also what its answers ask next (a lookup, then a deletion, then a save).
    static void drain(HealthStore& store)
    {
        EXPECT_TRUE(waitFor([] { return MeasurementSaving::savesUnderWay() == 0; }));
        for (int hop = 0; hop < 4; ++hop) {
            bool answered = false;
            store.mostRecentQuantitySampleOfType(HealthQuantityType::Height, std::nullopt,
                                                 [&answered](const auto&, const QString&) { answered = true; });
            EXPECT_TRUE(waitFor([&] { return answered; }));
            settle();
        }
    }

    static QVariantList dataRows(const QString& localId)
    {
        QVariantList rows;
        DBData data;
        for (int n = 1;; ++n) {
            const QVariantMap row = data.findTheLastData(localId, n);
            if (row.isEmpty())
                return rows;
            rows.append(row);
        }
    }

    std::unique_ptr<TestHttpServer> server;
};
