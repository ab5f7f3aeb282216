// The app program against a server that never ends its answers: one that streams a chunked body
// as fast as the connection takes it, then at a steady pace, then a byte at a time. The app reads
// each answer no further than its bound and no longer than its deadline, so its memory stays
// bounded, and the weighings it could not upload meanwhile go up by themselves once the real
// server answers on that port again.
#include "PreparedHome.h"
#include "UploadingHome.h"

#include "support/EndlessHttpServer.h"
#include "support/ResidentMemory.h"

#include "api/HttpSession.h"
#include "platform/foundation/AppHome.h"
#include "store/QuenvarUserDefault.h"
#include "store/SqliteDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const QString kHostedPhone = QStringLiteral("13700137410");
const QString kHostedPassword = QStringLiteral("pass-4141");
const QString kHostedScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QByteArray kUploadPathOfTheApp = "/api/v5/measurements/synchronize.json";
constexpr int kUnsentWeighings = 5;

} // namespace

class HostileServerTest : public ::testing::Test, protected UploadingHome
{
public:
    HostileServerTest() : UploadingHome(kHostedScale) {}

    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid() && home.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{kHostedPhone, kHostedPassword, kHostedScale}.signInOn(home.path());
        if (HasFatalFailure())
            return;
        leaveUnsent();
    }

    // Weighings the app saved while the server was away.
    void leaveUnsent()
    {
        QVariantMap owner;
        {
            const QString own = AppHome::path();
            AppHome::setPath(home.path());
            owner = QuenvarUserDefault::GetCurrentUser();
            AppHome::setPath(own);
        }
        SqliteDatabase db(database());
        ASSERT_TRUE(db.open());
        for (int n = 0; n < kUnsentWeighings; ++n) {
            ASSERT_TRUE(db.executeUpdate(
                "INSERT INTO Data (userid, user_serverID, usertype, serverID, date, weight, bodyfat, subfat, visfat, "
                "bmr, bodyage, muscle, bone, bmi, water, score, resistance, second_resistance, sinew, protein, "
                "body_shape, fat_free_weight, scale_type, height, gender, birthday, waistline, hip, valid) "
                "VALUES (?, ?, '0', '0', ?, '61.5', '21.5', '15.0', '7', '1400', '30', '40.0', '25', '21.0', '55.0', "
                "'88.0', '500', '0', '46.0', '18.0', '5', '48.7', '4', '165', '0', '1988-03-14', '72', '92', '1')",
                {owner.value("id"), owner.value("serverID"), QStringLiteral("2026-12-0%1 07:30:00").arg(n + 1)}));
        }
    }
};

TEST_F(HostileServerTest, EndlessAnswersTakeBoundedMemoryAndTheWeighingsGoUpWhenTheServerAnswersAgain)
{
    ASSERT_EQ(unsentOnThePhone(), kUnsentWeighings);
    const quint16 port = server->port();
    server->kill();
    // Each answer stops (and stays open) at 128 MB, far past what the app reads of one. The app's
    // GETs go out as Qt starts them: one that Qt starts on a loaded machine before the app gives
    // it its read-buffer size is read by Qt, not by the app, until the flood stops (QtReplyReader
    // says why), and this is where that ends within the memory bound below.
    constexpr qint64 kAnswerStopsAt = qint64(128) << 20;
    EndlessHttpServer hostile(port, EndlessHttpServer::Pace::Flood, kAnswerStopsAt);
    ASSERT_TRUE(hostile.listening()) << "port " << port;

    AppProcess app(home.path(), *server);
    ASSERT_TRUE(startApp(app));
    qint64 most = 0;
    // Twice what the app takes through the whole run, and far below the gigabytes it took before
    // its answers were held to their bound.
    constexpr qint64 kBoundMegabytes = 400;
    auto watch = [&](const std::function<bool()>& until, int milliseconds) {
        return QTest::qWaitFor([&] {
            most = std::max(most, residentMegabytes(app.processId()));
            return most > kBoundMegabytes || !app.isRunning() || until();
        }, milliseconds);
    };
    // Uploads whose answers began, and connections the app closed, from here on.
    auto cutFromNow = [&](int uploads) {
        const int answered = hostile.answered(kUploadPathOfTheApp) + uploads;
        const int closed = hostile.closed() + uploads;
        return [&hostile, answered, closed] {
            return hostile.answered(kUploadPathOfTheApp) >= answered && hostile.closed() >= closed;
        };
    };

    // Flooded: the upload is cut at its bound, and sent again, and cut again.
    EXPECT_TRUE(watch(cutFromNow(3), 60000))
        << hostile.answered(kUploadPathOfTheApp) << " uploads answered, " << hostile.sent() / 1000000 << " MB sent";
    EXPECT_LE(most, kBoundMegabytes) << hostile.sent() / 1000000 << " MB sent";
    ASSERT_TRUE(app.isRunning()) << app.report();

    // At a steady pace without end: cut at its bound as well.
    hostile.setPace(EndlessHttpServer::Pace::Steady);
    EXPECT_TRUE(watch(cutFromNow(2), 90000)) << hostile.answered(kUploadPathOfTheApp) << " uploads answered";
    EXPECT_LE(most, kBoundMegabytes);
    ASSERT_TRUE(app.isRunning()) << app.report();

    // A byte at a time, never silent long enough to time out: cut by the answer's deadline.
    hostile.setPace(EndlessHttpServer::Pace::Drip);
    EXPECT_TRUE(watch(cutFromNow(1), HttpSession::defaultDeadlineMilliseconds + 30000))
        << hostile.answered(kUploadPathOfTheApp) << " uploads answered";
    EXPECT_LE(most, kBoundMegabytes);
    ASSERT_TRUE(app.isRunning()) << app.report();
    EXPECT_EQ(unsentOnThePhone(), kUnsentWeighings);

    // The real server back on its port: the weighings go up with nobody touching the app.
    hostile.stop();
    ASSERT_TRUE(server->start(port)) << server->log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return onTheServer() == kUnsentWeighings && unsentOnThePhone() == 0; }, 20000))
        << onTheServer() << " on the server, " << unsentOnThePhone() << " unsent\n" << app.report();
    app.kill();
}
