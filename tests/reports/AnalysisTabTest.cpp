#include "app/QuenvarBaseUINavigationController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "reports/AnalysisReportViewController.h"
#include "reports/AnalysisViewController.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"
#include "ReportFixtures.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An alert text given as "key:" and a localisation key is the strings table's text for it.
QString expected(const char* alert)
{
    const QString text = QString::fromUtf8(alert);
    return text.startsWith(QLatin1String("key:")) ? Localizable::text(text.mid(4)) : text;
}

class AnalysisTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        useSkyBlueTheme();
    }

    void TearDown() override
    {
        Reachability::shared()->setForced(std::nullopt);
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    void signIn(const QString& usertype, const QString& rank = QStringLiteral("0"))
    {
        DBUser().saveUserInfo({{"serverID", "77"},
                               {"nick_name", "老王"},
                               {"birthday", "1990-05-01"},
                               {"height", "175"},
                               {"gender", "1"},
                               {"usertype", usertype},
                               {"rank", rank}},
                              usertype.toInt());
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    }

    void measure(const QString& bodyfat, int age = 30, const QString& scaleType = QStringLiteral("2"))
    {
        DBData().saveUserData({{"date", "2026-01-02 08:00:00"},
                               {"userid", "1"},
                               {"weight", "80.0"},
                               {"bmi", "26.1"},
                               {"bodyfat", bodyfat},
                               {"muscle", "50.0"},
                               {"visfat", "8"},
                               {"bmr", "160.0"},
                               {"water", "55.0"},
                               {"bone", "30"},
                               {"bodyage", "30"},
                               {"subfat", "15"},
                               {"scale_type", scaleType},
                               {"score", "86.5"},
                               {"gender", "1"},
                               {"height", "175"},
                               {"birthday", QStringLiteral("%1-03-01").arg(Clock::today().year() - age)},
                               {"waistline", "0"},
                               {"hip", "0"}},
                              QStringLiteral("1"));
    }

    void open(int screenHeight = 568)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        tab = new AnalysisViewController;
        navigation = new QuenvarBaseUINavigationController(tab);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        // The tab asks the server for the newest measurement as it appears; none answers here.
        UserDefaults::standard().setBool(false, QStringLiteral("isGettingCurrentUserLastMeasurement"));
    }

    // Taps a button and returns the alert it raised (empty when none), answering it.
    QString tapAndReadAlert(const char* button)
    {
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(tab, QLatin1String(button))));
        TestUi::settle();
        AlertView* alert = TestUi::shownAlert();
        if (!alert)
            return QString();
        const QString message = alert->message();
        TestUi::answerAlert(0);
        return message;
    }

    ViewController* topScreen() const { return navigation->viewControllers().last(); }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<AnalysisViewController> tab;
};

TEST_F(AnalysisTabTest, ReportOpensTheNewestMeasurementOfTheCurrentUser)
{
    signIn("0");
    measure("25.0");
    open();

    EXPECT_EQ(tapAndReadAlert("analysisReportButton"), "");
    auto* container = qobject_cast<AnalysisReportBaseViewController*>(topScreen());
    ASSERT_TRUE(container);
    auto* page = qobject_cast<AnalysisReportViewController*>(container->currentSelectedController());
    ASSERT_TRUE(page);
    // Stored tens of kcal and tenths of kg reach the page as kcal and kg.
    EXPECT_EQ(page->judging()->texts().basalMetabolicRate, "1600.0");
    EXPECT_EQ(page->judging()->texts().boneMass, "3.0");
    EXPECT_TRUE(container->segmentControl()) << "type 2, adult: the deep assessment is offered";
}

struct GateCase {
    const char* usertype;
    const char* bodyfat;  // nullptr: no measurement
    int age;
    const char* alert;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << "usertype " << c.usertype << " fat " << (c.bodyfat ? c.bodyfat : "none") << " age " << c.age;
}

class AnalysisReportGateTest : public AnalysisTabTest, public ::testing::WithParamInterface<GateCase>
{
};

TEST_P(AnalysisReportGateTest, RefusesOrOpens)
{
    const GateCase& c = GetParam();
    signIn(QString::fromLatin1(c.usertype));
    if (c.bodyfat)
        measure(QString::fromLatin1(c.bodyfat), c.age);
    open();
    EXPECT_EQ(tapAndReadAlert("analysisReportButton"), expected(c.alert));
    EXPECT_EQ(qobject_cast<AnalysisReportBaseViewController*>(topScreen()) != nullptr, QByteArray(c.alert).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Gates, AnalysisReportGateTest,
                         ::testing::Values(GateCase{"3", "25.0", 30, "key:AnalysisViewController_babynoreport"},
                                           GateCase{"0", nullptr, 30, "key:AnalysisViewController_nodatanoreport"},
                                           GateCase{"0", "25.0", 10, "测量用户年龄小于10岁，暂不提供查看分析报告。"},
                                           GateCase{"0", "5.0", 30, "key:AnalysisViewController_errordatanoreport"},
                                           GateCase{"0", "75.0", 30, "key:AnalysisViewController_errordatanoreport"},
                                           GateCase{"1", "5.1", 11, ""},
                                           GateCase{"2", "74.9", 30, ""}));

TEST_F(AnalysisTabTest, MissingMeasurementWhileTheNewestIsFetched)
{
    signIn("0");
    open();
    UserDefaults::standard().setBool(true, QStringLiteral("isGettingCurrentUserLastMeasurement"));
    for (const char* button : {"analysisReportButton", "chartButton", "setGoalButton"})
        EXPECT_EQ(tapAndReadAlert(button), "正在获取当前用户的最新数据，请稍候再试。。。") << button;
}

TEST_F(AnalysisTabTest, OwnerOnlyAndBabyGates)
{
    signIn("3");
    measure("25.0");
    open();
    EXPECT_EQ(tapAndReadAlert("setGoalButton"), expected("key:AnalysisViewController_babynogoal"));
    EXPECT_EQ(tapAndReadAlert("fitnessMethodButton"), "主用户才有21天变型记功能哦！");
    EXPECT_EQ(tapAndReadAlert("dietAndSportsButton"), "主用户才有饮食与运动功能哦！");
    EXPECT_EQ(tapAndReadAlert("chartButton"), "");
    EXPECT_EQ(topScreen()->objectName(), "ChartViewController");
}

TEST_F(AnalysisTabTest, HistoryWithoutALocalMeasurementOrRankIsRefused)
{
    signIn("0", "0");
    open();
    EXPECT_EQ(tapAndReadAlert("historyButton"), expected("key:AnalysisViewController_nodatanohistory"));
}

TEST_F(AnalysisTabTest, HistoryOpensWithARankAlone)
{
    signIn("0", "12");
    open();
    // Offline the history opens at once, without asking for its days.
    Reachability::shared()->setForced(false);
    EXPECT_EQ(tapAndReadAlert("historyButton"), "");
    EXPECT_EQ(topScreen()->objectName(), "HistoryViewController");
}

TEST_F(AnalysisTabTest, Screenshots)
{
    signIn("0");
    for (int height : {568, 480}) {
        open(height);
        TestUi::saveScreenshot(window.get(), QStringLiteral("analysis_tab_%1").arg(height));
    }
}

} // namespace
