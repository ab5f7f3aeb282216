#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/foundation/Clock.h"
#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "store/DBData.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <QTest>
#include <QTimeLine>

#include <algorithm>

// The screen is the link's listener while it is on show, and only then may the link connect.
TEST_F(MeasureFixture, ShownScreenListensAndConnectsHiddenScreenLetsTheScaleGo)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    EXPECT_EQ(link->bleapiDelegate(), screen.data());
    EXPECT_TRUE(link->ido());

    screen->viewWillDisappear(false);
    EXPECT_EQ(link->bleapiDelegate(), nullptr);
    EXPECT_FALSE(link->ido());
    EXPECT_TRUE(waitFor([&] { return !scale->isConnected(); }));
}

namespace {

QStringList savedWeights(const QVariantMap& person)
{
    QStringList weights;
    DBData data;
    for (int n = 1;; ++n) {
        const QVariantMap row = data.findTheLastData(person.value("id").toString(), n);
        if (row.isEmpty())
            return weights;
        weights << row.value("weight").toString();
    }
}

} // namespace

// A weighing on the screen ends in one stored measurement, however often the scale repeats its
// final frame.
TEST_F(MeasureFixture, WeighingOnTheScreenStoresOneMeasurement)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    QTest::qWait(100);
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return savedWeights(owner).size() == 1; }));
    scale->sendRaw(SimulatedScaleFrames::impedance(0x10, 0x12, 653, 1, 512, 486));
    QTest::qWait(200);
    EXPECT_EQ(savedWeights(owner), QStringList{"65.3"});
    EXPECT_EQ(DBData().findTheLastData(owner.value("id").toString(), 1).value("scale_type"), QVariant("4"));
}

// A reading the scale kept while no phone was near comes just before the live frames of the next
// step on it, within one second: two weighings, both stored, and the screen ends on the live
// one, with the score stored with it.
TEST_F(MeasureFixture, AKeptReadingAndALiveOneInTheSameSecondAreTwoWeighings)
{
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0)));
    DBData().saveUserData({{"date", "2024-06-14 08:00:00"}, {"weight", "63.4"}, {"userid", owner.value("id")}},
                          owner.value("id").toString());
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    scale->addStoredRecord({63.0f, 512, 486, {}});
    scale->setWeight(62.5f);
    scale->setImpedance(470);
    connectTo(scale);
    ASSERT_TRUE(waitFor([&] { return savedWeights(owner).size() == 2; }));
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return savedWeights(owner).size() == 3; }));
    EXPECT_EQ(savedWeights(owner), QStringList({"62.5", "63.0", "63.4"}));

    const QVariantMap live = DBData().findTheLastData(owner.value("id").toString(), 1);
    const QVariantMap kept = DBData().findTheLastData(owner.value("id").toString(), 2);
    EXPECT_EQ(kept.value("date"), QVariant("2024-06-15 10:00:00"));
    EXPECT_EQ(live.value("date"), QVariant("2024-06-15 10:00:01")) << "the next free second";
    EXPECT_EQ(AlertView::topAlert(), nullptr);

    ResultCircleView* circle = screen->resultCircle();
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(waitFor([&] { return !circle->counting(); }, 5000));
    const auto text = [&](const char* name) { return screen->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("weightDataLabel"), QStringLiteral("62.5kg"));
    EXPECT_NE(kept.value("score"), live.value("score")) << "the fixture must tell the two scores apart";
    EXPECT_EQ(text("leftScoreLabel") + text("rightScoreLabel"), live.value("score").toString() + QStringLiteral("分"));
}

// More than 3 kg from the last weight: the reading waits for the user's word; "ok" stores the
// reading that was asked about, "cancel" nothing.
TEST_F(MeasureFixture, WeightJumpWaitsForConfirmation)
{
    DBData().saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", "60.0"}, {"userid", owner.value("id")}},
                          owner.value("id").toString());
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    QTest::qWait(100);
    for (int answer : {0, 1}) {
        scale->weigh();
        ASSERT_TRUE(waitFor([&] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->buttonTitles().size(), 2);
        EXPECT_EQ(savedWeights(owner), QStringList{"60.0"});
        TestUi::answerAlert(answer);
        TestUi::settle();
    }
    EXPECT_EQ(savedWeights(owner), QStringList({"65.3", "60.0"}));
}

// Connected, the scale greets and the waiting arc turns over the last result. Nobody stands on
// the scale, so it switches itself off, as a real one does: the link is lost and the arc stops.
// A step wakes the scale, the link finds it again and the weighing is saved.
TEST_F(MeasureFixture, TheWaitingArcStopsWhenTheScaleSwitchesItselfOff)
{
    auto arcTurns = [this] {
        QWidget* sign = window->findChild<QWidget*>(QStringLiteral("waitingSign"));
        return sign && sign->isVisible();
    };
    DBData().saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", "65.0"}, {"userid", owner.value("id")}},
                          owner.value("id").toString());
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    scale->setSleepDelay(300);
    connectTo(scale);
    ASSERT_TRUE(waitFor(arcTurns)) << "the scale's greeting";

    ASSERT_TRUE(waitFor([&] { return !scale->isAwake(); }));
    ASSERT_TRUE(waitFor([&] { return !arcTurns(); }));
    ASSERT_TRUE(waitFor([&] { return central->isScanning(); }));
    central->advertiseNow();
    TestUi::settle();
    EXPECT_FALSE(scale->isConnected()) << "asleep, it is not found";

    // Somebody steps on it and stays until the weighing is saved.
    scale->setSleepDelay(-1);
    scale->stepOn();
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] { return savedWeights(owner).size() == 2; }));
    EXPECT_EQ(savedWeights(owner).first(), QStringLiteral("65.3"));
}

// A scale may switch itself off as soon as its reading is out, its link gone before the app's
// answer reaches it: the reading it completed is saved all the same, whichever way its family
// ends a weighing (after the user's information, or at once).
class LinkEndsWithTheReadingTest : public MeasureFixture, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LinkEndsWithTheReadingTest, TheCompletedReadingIsSaved)
{
    SimulatedScale* scale = addScale(QString::fromLatin1(GetParam()));
    scale->setWeight(66.6f);
    connectTo(scale);
    QObject::connect(scale, &SimulatedScale::weighingSent, scale, [this, scale] { central->dropConnection(scale); });
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return !scale->isConnected(); }));
    EXPECT_TRUE(waitFor([&] { return savedWeights(owner) == QStringList{"66.6"}; }))
        << savedWeights(owner).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(AlertView::topAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Families, LinkEndsWithTheReadingTest,
                         ::testing::Values("KM72", "KM86R", "KM86S", "KM86W", "KM93R", "KM93P"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The arc turns while the screen waits for someone to step on the scale. A screen opened over it
// (as another tab does) lets the scale go, and no frame of the unseen arc wakes the program.
TEST_F(MeasureFixture, TheWaitingArcStopsWhenAScreenCoversIt)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    auto* sign = window->findChild<ImageView*>(QStringLiteral("waitingSign"));
    const auto turning = [sign] {
        const QList<QTimeLine*> spins = sign ? sign->timeLines() : QList<QTimeLine*>();
        return std::any_of(spins.cbegin(), spins.cend(), [](QTimeLine* t) { return t->state() == QTimeLine::Running; });
    };
    ASSERT_TRUE(waitFor([&] { return sign && sign->isVisible() && turning(); })) << "the scale's greeting";

    navigation->pushViewController(new QuenvarBaseViewController, false);
    ASSERT_TRUE(waitFor([&] { return !screen->isVisible(); }));
    EXPECT_FALSE(turning());
}
