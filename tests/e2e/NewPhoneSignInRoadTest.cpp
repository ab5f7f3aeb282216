// A sign-in on a phone that holds nothing of the account, against the dev server program: two
// accounts registered in the app each weigh on the scale beside the phone, then the first signs in
// again after the sign-out emptied the phone's tables. The measuring screen shows his newest
// weighing as the server holds it, with his place among everyone's newest body fat, and not as a
// weighing whose upload failed.
#include "SignedInAppRoad.h"
#include "SqliteFileQuery.h"

#include "app/MainViewController.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "ui/Localizable.h"

#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

namespace {

const QString kFirstPhone = QStringLiteral("13600136081");
const QString kFirstPassword = QStringLiteral("pass-8181");
const QString kSecondPhone = QStringLiteral("13600136082");
const QString kSecondPassword = QStringLiteral("pass-8282");

class NewPhoneSignInRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchNewPhoneBesideTheScale(); }

    // A weighing on the scale beside the phone, shown and ranked by its upload's answer.
    void weighOnTheScale(const QString& weight, const QString& impedance, const QString& stamp)
    {
        DetectionViewController* measuring = openMeasuringTab();
        ASSERT_NE(measuring, nullptr);
        stepOnTheScale(weight, impedance, stamp);
        auto* figure = TestUi::find<QLabel>(measuring, QStringLiteral("rankingLabel"));
        ASSERT_NE(figure, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return TestUi::text(TestUi::find<QLabel>(measuring, QStringLiteral("weightDataLabel"))).contains(weight)
                   && TestUi::text(figure).endsWith(u'%');
        })) << TestUi::text(figure).toStdString() << TestUi::alertMessage().toStdString();
        TestUi::dismissAlerts();
        TestUi::settle();
    }

    QString databasePath() const { return serverData.path() + QStringLiteral("/devserver.sqlite"); }
};

TEST_F(NewPhoneSignInRoadTest, TheMeasuringScreenShowsTheServersNewestWeighingWithItsRank)
{
    registerInTheApp(kFirstPhone, kFirstPassword, QStringLiteral("老周"));
    if (HasFatalFailure())
        return;
    weighOnTheScale(QStringLiteral("82.4"), QStringLiteral("430"), QStringLiteral("step-1"));
    if (HasFatalFailure())
        return;
    signOut();
    if (HasFatalFailure())
        return;
    registerInTheApp(kSecondPhone, kSecondPassword, QStringLiteral("小林"));
    if (HasFatalFailure())
        return;
    weighOnTheScale(QStringLiteral("51.6"), QStringLiteral("520"), QStringLiteral("step-2"));
    if (HasFatalFailure())
        return;

    QPointer<MainViewController> before = MainViewController::shownContainer();
    signOutAndSignInAs(kFirstPhone, kFirstPassword);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] {
        MainViewController* shown = MainViewController::shownContainer();
        return shown && before.isNull() && shown->isVisible();
    })) << TestUi::alertMessage().toStdString();
    DetectionViewController* measuring = openMeasuringTab();
    ASSERT_NE(measuring, nullptr);

    // His place as the server counts it: those of the two not leaner than he is, of both.
    const QList<QStringList> counts = querySqliteFile(
        databasePath(), "SELECT (SELECT COUNT(*) FROM rankings WHERE bodyfat >= r.bodyfat), (SELECT COUNT(*) FROM rankings) "
                        "FROM rankings r WHERE r.user_id = "
                        "(SELECT user_id FROM measurements WHERE json_extract(entry, '$.weight') + 0 = 82.4 LIMIT 1)");
    ASSERT_EQ(counts.size(), 1);
    ASSERT_EQ(counts.first().value(1), QStringLiteral("2"));
    const double percent = counts.first().value(0).toDouble() / counts.first().value(1).toDouble() * 100;

    auto* figure = TestUi::find<QLabel>(measuring, QStringLiteral("rankingLabel"));
    auto* headline = TestUi::find<QLabel>(measuring, QStringLiteral("rankingLabelUp"));
    auto* line = TestUi::find<QLabel>(measuring, QStringLiteral("rankingLabelDown"));
    ASSERT_TRUE(figure && headline && line);
    const QString expectedFigure = QString::number(percent, 'f', 1) + u'%';
    EXPECT_TRUE(waitUntil([&] { return TestUi::text(figure) == expectedFigure; }))
        << TestUi::text(figure).toStdString() << " / " << TestUi::text(line).toStdString();
    EXPECT_TRUE(TestUi::text(TestUi::find<QLabel>(measuring, QStringLiteral("weightDataLabel"))).contains(QStringLiteral("82.4")));
    EXPECT_NE(TestUi::text(line), Localizable::text(QStringLiteral("DetectionViewController_uploadFail")));
    const bool ahead = percent >= 50;
    EXPECT_EQ(TestUi::text(headline),
              Localizable::text(ahead ? QStringLiteral("DetectionViewController_youAreGood")
                                      : QStringLiteral("DetectionViewController_alertFromBao")));
    EXPECT_EQ(TestUi::text(line), Localizable::text(ahead ? QStringLiteral("DetectionViewController_goodKit")
                                                          : QStringLiteral("DetectionViewController_onlyKit")));
    EXPECT_TRUE(waitUntil([&] { return !measuring->resultCircle()->counting(); }));
    TestUi::saveScreenshot(measuring->window(), QStringLiteral("measuring_after_sign_in_on_a_new_phone"));
}

} // namespace
