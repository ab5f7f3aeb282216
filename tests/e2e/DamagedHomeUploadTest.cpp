// A phone with 1,000 weighings never uploaded, each journaled with the identifier its upload goes
// under, a hundred of them already on the dev server under it (their answers lost), whose store
// then has a page of an index damaged: the app program sets the store aside and carries every
// weighing into a new one, also when it is killed at any step of that. Once the owner signs in
// again, every weighing is on the server once, under its own identifier.
#include "PreparedHome.h"
#include "UploadingHome.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace takenover {

const QString kTakeOverPhone = QStringLiteral("13700137301");
const QString kTakeOverPassword = QStringLiteral("pass-5679");
const QString kTakeOverScale = QStringLiteral("C8:FD:19:A1:B2:C4");
constexpr int kCarriedWeighings = 1000;
constexpr int kSentBeforeTheDamage = 100;

QString carriedDate(int n)
{
    return QDateTime(QDate(2024, 1, 1), QTime(7, 0)).addSecs(qint64(n) * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString carriedIdentifier(const QString& date)
{
    return QStringLiteral("uuid-") + date;
}

// This process works on the app's home while one lives, and lets go of it after.
struct InTakenOverHome
{
    explicit InTakenOverHome(const QString& home) : own(AppHome::path()) { AppHome::setPath(home); }
    ~InTakenOverHome()
    {
        UserDefaults::standard().synchronize();
        AppHome::setPath(own);
    }
    QString own;
};

} // namespace takenover

using namespace takenover;

class DamagedStoreUpload : public ::testing::TestWithParam<const char*>, protected UploadingHome
{
public:
    DamagedStoreUpload() : UploadingHome(kTakeOverScale) {}

    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid() && home.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{kTakeOverPhone, kTakeOverPassword, kTakeOverScale}.signInOn(home.path());
        if (HasFatalFailure())
            return;
        leaveJournaledBacklog();
        if (HasFatalFailure())
            return;
        damageTheIndexPage();
    }

    // The weighings as the app saves them, each with its upload's identifier in its journal; the
    // first hundred sent by the app's client, their answers never kept.
    void leaveJournaledBacklog()
    {
        const InTakenOverHome inHome(home.path());
        const QVariantMap owner = QuenvarUserDefault::GetCurrentUser();
        ASSERT_FALSE(owner.value("serverID").toString().isEmpty());
        SqliteDatabase& db = *QuenvarDBManager::defaultDBManager()->dataBase();
        ASSERT_TRUE(db.beginTransaction());
        for (int n = 0; n < kCarriedWeighings; ++n) {
            const QString date = carriedDate(n);
            ASSERT_TRUE(db.executeUpdate(
                "INSERT INTO Data (userid, user_serverID, usertype, serverID, date, weight, bodyfat, subfat, visfat, "
                "bmr, bodyage, muscle, bone, bmi, water, score, resistance, second_resistance, sinew, protein, "
                "body_shape, fat_free_weight, scale_type, height, gender, birthday, waistline, hip, valid) "
                "VALUES (?, ?, '0', '0', ?, '58.5', '21.5', '15.0', '7', '1400', '30', '40.0', '25', '21.0', '55.0', "
                "'88.0', '500', '0', '46.0', '18.0', '5', '48.7', '4', '165', '0', '1988-03-14', '72', '92', '1')",
                {owner.value("id"), owner.value("serverID"), date}));
            const QVariantMap journal{{"user_serverID", owner.value("serverID").toString()}, {"date", date},
                                      {"identifier", carriedIdentifier(date)}};
            ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO SaveStep (data_id, step, detail) VALUES (?, ?, ?)"),
                                         {db.lastInsertRowId(), DBSaveSteps::uploadStep(),
                                          QString::fromUtf8(Json::serialize(journal))}));
        }
        ASSERT_TRUE(db.commit());
        MeasurementRows rows = DBData().WantToUpdateData();
        ASSERT_EQ(int(rows.size()), kCarriedWeighings);
        rows.resize(kSentBeforeTheDamage);
        QVariantList entries;
        ClientCompletionRecorder sent;
        QuenvarClient::sharedClient()->Upload_MeasurementData(rows, entries, sent.block());
        ASSERT_TRUE(sent.wait(20000));
        ASSERT_FALSE(sent.error()) << sent.error()->domain().toStdString();
        ASSERT_EQ(onTheServer(), kSentBeforeTheDamage);
    }

    void damageTheIndexPage()
    {
        const qint64 page =
            querySqliteFile(database(), "SELECT rootpage FROM sqlite_master WHERE name = 'Data_userid_date'").value(0).value(0).toLongLong();
        ASSERT_GT(page, 1);
        QFile file(database());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek((page - 1) * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, '\xa7')), 4096);
    }

    // Its screens reported, to see the sign-in screen come.
    bool startReporting(AppProcess& app, const char* killPoint = "")
    {
        return startApp(app, killPoint, {QStringLiteral("--report-screens")});
    }

    // The owner signs in again, as the sign-in screen stores the account.
    void signInAgain()
    {
        const InTakenOverHome inHome(home.path());
        ClientCompletionRecorder signedIn;
        QuenvarClient::sharedClient()->Load({{"user_name", kTakeOverPhone}, {"password", kTakeOverPassword}}, signedIn.block());
        ASSERT_TRUE(signedIn.wait(20000));
        ASSERT_FALSE(signedIn.error()) << signedIn.error()->domain().toStdString();
        SignedInAccountStore::Options options;
        options.shownAccount = kTakeOverPhone;
        SignedInAccountStore::store(signedIn.result().toMap(), options);
    }
};

TEST_P(DamagedStoreUpload, EveryWeighingIsOnTheServerOnceUnderItsIdentifier)
{
    const char* const step = GetParam();
    AppProcess app(home.path(), *server);
    if (*step) {
        ASSERT_TRUE(startReporting(app, step));
        ASSERT_TRUE(app.waitForEnd(60000)) << "never reached " << step << "\n" << app.report();
        ASSERT_TRUE(app.wasKilled()) << app.report();
    }
    // The take-over done (or finished), the account is to be signed in again.
    ASSERT_TRUE(startReporting(app));
    const bool signInShown =
        QTest::qWaitFor([&] { return app.log().contains(QStringLiteral("screen ChoiceViewController")) || !app.isRunning(); }, 60000);
    app.kill();
    ASSERT_TRUE(signInShown) << app.report();
    EXPECT_TRUE(QFile::exists(database() + QStringLiteral(".unreadable"))) << "set aside as it was";
    ASSERT_EQ(unsentOnThePhone(), kCarriedWeighings) << "every weighing carried once";

    signInAgain();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(startApp(app));
    const bool drained = QTest::qWaitFor([this] { return unsentOnThePhone() == 0; }, 90000);
    app.kill();
    ASSERT_TRUE(drained) << unsentOnThePhone() << " unsent\n" << app.report() << server->log().right(4000).toStdString();

    const QList<QStringList> stored =
        querySqliteFile(serverDatabase(), "SELECT uuid, local_updated_at FROM measurements ORDER BY local_updated_at");
    ASSERT_EQ(stored.size(), kCarriedWeighings) << "none twice";
    QSet<QString> identifiers;
    for (const QStringList& row : stored) {
        EXPECT_EQ(row.value(0), carriedIdentifier(row.value(1))) << "under the identifier its journal kept";
        identifiers.insert(row.value(0));
    }
    EXPECT_EQ(identifiers.size(), kCarriedWeighings);
    EXPECT_EQ(querySqliteFile(database(), "SELECT count(*), count(DISTINCT serverID) FROM Data").value(0),
              (QStringList{QString::number(kCarriedWeighings), QString::number(kCarriedWeighings)}))
        << "each row holds the id the server stored it under";
}

INSTANTIATE_TEST_SUITE_P(TakeOver, DamagedStoreUpload,
                         ::testing::Values("", "store-take-over-owed", "database-moved-before-its-logs", "store-set-aside",
                                           "store-take-over-carried", "store-take-over-committed"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = *info.param ? info.param : "Uninterrupted";
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
