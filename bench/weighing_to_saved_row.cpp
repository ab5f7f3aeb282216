// One weighing on the measuring screen: the scale's final reply frame goes through the link and
// the screen's intake into a stored measurement, and the refreshed screen is drawn. The baseline
// is the same row inserted with the SQLite C API alone plus a bare window of the same size drawn.
// The databases live in a RAM-backed folder when there is one, so no disk wait is counted.
#include "app/AppWiring.h"
#include "measure/DetectionViewController.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/Window.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/ScaleLinkServices.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "support/RatioReport.h"
#include "support/ScratchFolder.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace {

// A signed-in owner on a fresh store; returns the owner's stored record.
QVariantMap freshOwner()
{
    QuenvarDB().createDataBase();
    DBUser users;
    users.saveUserInfo({{"serverID", "1024"}, {"nick_name", "王小明"}, {"account_name", "王小明"},
                        {"terminal_user_session_key", "s3ss10n"}, {"birthday", "1990-05-01"}, {"height", "175"},
                        {"gender", "1"}, {"waistline", "80"}, {"hip", "95"}},
                       0);
    const QVariantMap owner = users.findWithServerId(QStringLiteral("1024"));
    QuenvarUserDefault::SaveCurrentUser(owner);
    return owner;
}

void BM_FinalFrameToSavedRowAndScreen(benchmark::State& state)
{
    auto home = ramScratchFolder();
    AppHome::setPath(home->path());
    // Nothing listens there: the upload after each save fails at once instead of waiting.
    AppSettings::set(QStringLiteral("api"), QStringLiteral("http://127.0.0.1:9/"));
    AppSettings::set(QStringLiteral("cloud-upload"), QStringLiteral("http://127.0.0.1:9/"));
    const QVariantMap owner = freshOwner();
    // The screen reaches the health store through what the program installs.
    AppWiring::install();

    ScaleLinkServices services;
    services.setCentralFactory([](QObject* parent) -> BleCentral* { return new SimulatedBleCentral(parent); });
    BLEAPI link(services);
    Window window;
    auto* screen = new DetectionViewController(&link);
    window.setRootViewController(new QuenvarBaseUINavigationController(screen));
    window.show();
    QCoreApplication::processEvents();

    using F = SimulatedScaleFrames;
    const QByteArray stepOn = F::impedance(0x10, 0x12, 0, 0, 0, 0);
    const QByteArray final = F::impedance(0x10, 0x12, 653, 1, 512, 486);
    const QString ownerId = owner.value(QStringLiteral("id")).toString();
    // A weighing a day, as people weigh: two in one second would be one measurement, and the
    // second would be refused instead of saved.
    QDateTime weighedAt(QDate(2020, 1, 1), QTime(7, 30));
    for (auto _ : state) {
        // A new weighing starts: the scale's first frame, then the pending work, not counted.
        state.PauseTiming();
        weighedAt = weighedAt.addDays(1);
        Clock::setFixed(weighedAt);
        link.didReceiveBytes(stepOn);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        link.didReceiveBytes(final);
        benchmark::DoNotOptimize(window.grab());
    }
    const QVariantMap last = DBData().findTheLastData(ownerId, 1);
    if (last.value(QStringLiteral("weight")).toString() != QLatin1String("65.3")
        || last.value(QStringLiteral("date")).toString() != QuenvarDB::GetDate())
        state.SkipWithError("the weighing was not saved for the owner");
    Clock::reset();
    state.SetItemsProcessed(state.iterations());
    window.close();
    QCoreApplication::processEvents();
}
// Each round adds a day to the owner's history, which the caches carry: a fixed count of rounds
// keeps the history the same from run to run (a little over half a year).
BENCHMARK(BM_FinalFrameToSavedRowAndScreen)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Baseline: the same row, one insert committed by itself, and a bare window drawn.
void BM_RawInsertOfTheRowAndBareWindow(benchmark::State& state)
{
    auto dir = ramScratchFolder();
    sqlite3* db = nullptr;
    sqlite3_open(QDir(dir->path()).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const StoreSchema::Table& table : StoreSchema::tables())
        sqlite3_exec(db, StoreSchema::createStatement(table).toUtf8().constData(), nullptr, nullptr, nullptr);
    for (const StoreSchema::Index& index : StoreSchema::indexes())
        sqlite3_exec(db, StoreSchema::createStatement(index).toUtf8().constData(), nullptr, nullptr, nullptr);

    const QVariantMap row{{"userid", "1"}, {"weight", "65.3"}, {"valid", "1"}, {"user_serverID", "1024"},
                          {"date", "2026-01-01 07:30:00"}, {"bodyfat", "20.5"}, {"bmi", "21.3"}, {"serverID", "0"},
                          {"score", "85"}, {"height", "175"}, {"gender", "1"}, {"birthday", "1990-05-01"},
                          {"usertype", "0"}, {"scale_type", "4"}, {"resistance", "512"}};
    std::vector<std::string> values;
    for (const QString& column : DBData::columns())
        values.push_back(row.value(column).toString().toStdString());
    const std::string sql = QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
                                .arg(DBData::columns().join(u','),
                                     QStringLiteral("?,").repeated(DBData::columns().size() - 1) + u'?')
                                .toStdString();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);

    QWidget window;
    window.resize(320, 568);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("65.3")));
    window.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        for (size_t c = 0; c < values.size(); ++c)
            sqlite3_bind_text(insert, int(c) + 1, values[c].data(), int(values[c].size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        benchmark::DoNotOptimize(window.grab());
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertOfTheRowAndBareWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReport reporter(
        {{"BM_FinalFrameToSavedRowAndScreen/iterations:200", "BM_RawInsertOfTheRowAndBareWindow", 5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}
