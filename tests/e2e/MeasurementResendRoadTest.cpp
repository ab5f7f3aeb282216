// Measurements saved without a network, sent again against the dev server program: one row the
// server will never take (its person is not in the account) holds back no other.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "measure/MeasurementUpload.h"
#include "platform/foundation/AppSettings.h"
#include "store/DBData.h"
#include "store/QuenvarDB.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class MeasurementResendRoadTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
    }

    static void storeUnsent(const QString& localId, const QString& userServerId, const QString& date,
                            const QString& weight)
    {
        DBData().saveUserData({{"userid", localId}, {"user_serverID", userServerId}, {"date", date}, {"weight", weight},
                               {"bodyfat", "21.0"}, {"serverID", "0"}, {"usertype", "0"}},
                              localId);
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
};

TEST_F(MeasurementResendRoadTest, RowTheServerRefusesHoldsBackNoOther)
{
    const QVariantMap user = signUpOnDevServer({{"user_name", "13800138011"}, {"password", "pw-2468"},
                                                {"account_name", QStringLiteral("小周")}, {"birthday", "1990-01-02"},
                                                {"height", "172"}, {"gender", "1"}, {"waistline", "80"}, {"hip", "92"}});
    ASSERT_FALSE(user.isEmpty());
    SignedInAccountStore::store(user, {});
    const QString owner = QString::number(user.value("id").toLongLong());
    storeUnsent("7", "987654", "2024-02-09 07:00:00", "70.2");  // someone the account no longer has
    storeUnsent("1", owner, "2024-02-10 08:15:00", "61.4");

    MeasurementUpload(MeasurementUpload::Screen{}).syncMeasurement();
    ASSERT_TRUE(QTest::qWaitFor([] {
        const MeasurementRows unsent = DBData().WantToUpdateData();
        return unsent.size() == 1 && unsent.front().user_serverID == QLatin1String("987654");
    }, 10000)) << server->log().toStdString();

    ClientCompletionRecorder newest;
    QuenvarClient::sharedClient()->GetMeasurement({{"last", "1"}}, newest.block());
    ASSERT_TRUE(newest.wait());
    ASSERT_FALSE(newest.error()) << newest.error()->domain().toStdString();
    EXPECT_EQ(newest.result().toMap().value("measurements").toMap().value("weight").toString(), QStringLiteral("61.4"));
}
