// A phone with 1,000 weighings never uploaded, each journaled with the identifier its upload goes
// under, a hundred of them already on the dev server under it (their answers lost), one of whose
// files is then damaged, and the app program killed at each step of its recovery.
//
// The store with a page of an index damaged: the app sets it aside and carries every weighing
// into a new one, and the owner signs in again. The preferences cut inside the session's line,
// with a byte that is no UTF-8 in a value, or with a garbled header: the owner stays signed in,
// every other line is kept and what was lost is taken back. The account's own file cut inside a
// line: it is written again from the store, and the owner stays signed in. Each way the user is
// told exactly what was kept, at the start that finds the damage or the next one, and every
// weighing ends on the server once, under its own identifier.
#include "PreparedHome.h"
#include "UploadingHome.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "ui/Localizable.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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

enum class Damaged { StoreIndexPage, PreferencesCutInTheSession, PreferencesBadByte, PreferencesGarbledHeader, AccountCut };

struct DamagedHomeCase {
    Damaged damaged;
    const char* killStep;  // empty: the recovery runs uninterrupted
};

void PrintTo(const DamagedHomeCase& c, std::ostream* out)
{
    *out << int(c.damaged) << ' ' << c.killStep;
}

// The preferences' keys a signed-in home holds that each damage below may take, and the start
// must take back from the home's other files and the server.
const QStringList kAccountKeys{"DefaultSession", "DefaultShowEmail", "allowedDevice", "username_im", "password_im",
                               "DoReceivePush", "CFBundleShortVersionString"};

class DamagedHomeUpload : public ::testing::TestWithParam<DamagedHomeCase>, protected UploadingHome
{
public:
    DamagedHomeUpload() : UploadingHome(kTakeOverScale) {}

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
        accountBefore = PreferencesText::read(TestFiles::bytes(preferences())).values;
        accountFileBefore = PropertyList::read(currentUser()).toMap();
        switch (GetParam().damaged) {
        case Damaged::StoreIndexPage:
            damageTheIndexPage();
            break;
        case Damaged::PreferencesCutInTheSession:
            damagePreferences([](QByteArray bytes) { return bytes.left(bytes.indexOf("DefaultSession=") + 20); });
            break;
        case Damaged::PreferencesBadByte:
            damagePreferences([](QByteArray bytes) {
                const qsizetype at = bytes.indexOf("DefaultShowEmail=") + 20;
                return bytes.replace(at, 1, "\xff");
            });
            break;
        case Damaged::PreferencesGarbledHeader:
            damagePreferences([](QByteArray bytes) { return bytes.replace("[General]", "[Ge\xa7\xa7ral"); });
            break;
        case Damaged::AccountCut: {
            const QByteArray account = TestFiles::bytes(currentUser());
            ASSERT_TRUE(TestFiles::write(currentUser(), account.left(account.indexOf("terminal_user_session_key") + 40)));
            break;
        }
        }
    }

    QString preferences() const { return QDir(home.path()).filePath(QStringLiteral("preferences.ini")); }
    QString currentUser() const { return QDir(home.path()).filePath(QStringLiteral("Documents/currentUser")); }

    void damagePreferences(const std::function<QByteArray(QByteArray)>& damage)
    {
        const QByteArray original = TestFiles::bytes(preferences());
        for (const QString& key : kAccountKeys)
            ASSERT_TRUE(accountBefore.contains(key)) << key.toStdString() << " in\n" << original.toStdString();
        damagedPreferences = damage(original);
        ASSERT_NE(damagedPreferences, original);
        ASSERT_TRUE(PreferencesText::read(damagedPreferences).damaged()) << damagedPreferences.toStdString();
        ASSERT_TRUE(TestFiles::write(preferences(), damagedPreferences));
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

    QVariantMap accountBefore;  // the preferences before the damage
    QVariantMap accountFileBefore;
    QByteArray damagedPreferences;
};

TEST_P(DamagedHomeUpload, EveryWeighingIsOnTheServerOnceAndTheUserIsToldWhatWasKept)
{
    const DamagedHomeCase c = GetParam();
    const bool storeDamaged = c.damaged == Damaged::StoreIndexPage;
    const bool accountDamaged = c.damaged == Damaged::AccountCut;
    const QVariantMap& account = accountFileBefore;
    ASSERT_FALSE(account.value("terminal_user_session_key").toString().isEmpty());
    AppProcess app(home.path(), *server);
    if (*c.killStep) {
        ASSERT_TRUE(startReporting(app, c.killStep));
        ASSERT_TRUE(app.waitForEnd(60000)) << "never reached " << c.killStep << "\n" << app.report();
        ASSERT_TRUE(app.wasKilled()) << app.report();
    }
    // The damage found (or its recovery finished), the user hears exactly what was kept: over the
    // sign-in screen for the store, over the main screen, still signed in, for the preferences.
    const QString told = QStringLiteral("alert ") + Localizable::text(QStringLiteral("warm_alert")) + QStringLiteral(": ")
                         + (storeDamaged     ? Localizable::text(QStringLiteral("storeDamagedWeighingsKept")).arg(kCarriedWeighings)
                            : accountDamaged ? Localizable::text(QStringLiteral("accountFileTakenBack"))
                            // Cut short: the lines after the cut are not counted.
                            : c.damaged == Damaged::PreferencesCutInTheSession
                                ? Localizable::text(QStringLiteral("preferencesPartLost"))
                                : Localizable::text(QStringLiteral("preferencesLinesLost")).arg(1));
    const QString screen = storeDamaged ? QStringLiteral("screen ChoiceViewController") : QStringLiteral("screen MainViewController");
    // What this start of the app wrote.
    qsizetype before = app.log().size();
    const auto thisStart = [&] { return app.log().mid(before); };
    ASSERT_TRUE(startReporting(app));
    const bool toldOverItsScreen =
        QTest::qWaitFor([&] { return (thisStart().contains(screen) && thisStart().contains(told)) || !app.isRunning(); }, 60000);
    EXPECT_TRUE(toldOverItsScreen) << app.report();
    EXPECT_FALSE(thisStart().contains(QStringLiteral("screen ChoiceViewController")) && !storeDamaged) << "signed out\n"
                                                                                                      << app.report();
    if (storeDamaged) {
        app.kill();
        EXPECT_TRUE(QFile::exists(database() + QStringLiteral(".unreadable"))) << "set aside as it was";
        ASSERT_EQ(unsentOnThePhone(), kCarriedWeighings) << "every weighing carried once";
        signInAgain();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startApp(app));
    }
    const bool drained = QTest::qWaitFor([this] { return unsentOnThePhone() == 0; }, 90000);
    if (!storeDamaged) {
        // Kept, or taken back from the account's file and the server.
        const auto accountKept = [&] {
            const QVariantMap now = PreferencesText::read(TestFiles::bytes(preferences())).values;
            for (const QString& key : kAccountKeys)
                if (now.value(key).toString() != accountBefore.value(key).toString())
                    return false;
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(accountKept, 20000)) << TestFiles::bytes(preferences()).toStdString();
    }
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
    if (storeDamaged)
        return;
    const QVariantMap accountNow = PropertyList::read(currentUser()).toMap();
    for (const char* key : {"user_name", "serverID", "terminal_user_session_key"})
        EXPECT_EQ(accountNow.value(key), account.value(key)) << key << ": the same account, in the same session";
    EXPECT_EQ(accountNow.value("terminal_user_session_key").toString(), accountBefore.value("DefaultSession").toString());
    if (!accountDamaged) {
        const QStringList aside = QDir(home.path()).entryList({QStringLiteral("preferences.ini.unreadable*")}, QDir::Files);
        ASSERT_FALSE(aside.isEmpty());
        for (const QString& name : aside)
            EXPECT_EQ(TestFiles::bytes(QDir(home.path()).filePath(name)), damagedPreferences) << "kept aside as it was";
    } else {
        EXPECT_FALSE(QDir(home.path() + QStringLiteral("/Documents")).entryList({QStringLiteral("currentUser.unreadable*")}).isEmpty())
            << "kept aside";
    }

    // Never answered, the alert is told again at the next start, and only it.
    before = app.log().size();
    ASSERT_TRUE(startReporting(app));
    const bool toldAgain = QTest::qWaitFor([&] { return thisStart().contains(told) || !app.isRunning(); }, 60000);
    app.kill();
    EXPECT_TRUE(toldAgain) << app.report();
}

namespace {

std::vector<DamagedHomeCase> damagedHomeCases()
{
    std::vector<DamagedHomeCase> cases;
    for (const char* step : {"", "store-take-over-owed", "database-moved-before-its-logs", "store-set-aside",
                             "store-take-over-carried", "store-take-over-committed"})
        cases.push_back({Damaged::StoreIndexPage, step});
    // Each step of the preferences' salvage for one damage; the others uninterrupted.
    for (const char* step : {"", "preferences-kept-aside", "preferences-loss-noted", "preferences-salvaged"})
        cases.push_back({Damaged::PreferencesCutInTheSession, step});
    cases.push_back({Damaged::PreferencesBadByte, ""});
    cases.push_back({Damaged::PreferencesGarbledHeader, ""});
    for (const char* step : {"", "account-take-back-noted", "account-taken-back"})
        cases.push_back({Damaged::AccountCut, step});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<DamagedHomeCase>& info)
{
    const char* damaged[] = {"Store", "PreferencesCut", "PreferencesBadByte", "PreferencesGarbledHeader", "AccountCut"};
    std::string name = std::string(damaged[int(info.param.damaged)]) + "_" + (*info.param.killStep ? info.param.killStep : "Uninterrupted");
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Recovery, DamagedHomeUpload, ::testing::ValuesIn(damagedHomeCases()), caseName);
