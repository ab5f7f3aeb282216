#include "app/AppDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/RoundProgressView.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QVariantAnimation>

#include <QTimeLine>

#include <gtest/gtest.h>


namespace {

struct WeightCase {
    double weight;
    const char* text;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.weight; }

class WeightTextTest : public ::testing::TestWithParam<WeightCase>
{
};

TEST_P(WeightTextTest, KeepsAtLeastOneDecimal)
{
    EXPECT_EQ(CommonHelp::getStringWeightWithFloatWeight(GetParam().weight), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Weights, WeightTextTest,
                         ::testing::Values(WeightCase{70, "70.0"}, WeightCase{70.04, "70.04"}, WeightCase{70.1, "70.1"},
                                           WeightCase{70.996, "71.0"}, WeightCase{60.25, "60.25"},
                                           WeightCase{0, "0.0"}, WeightCase{100.5, "100.5"}));

struct WindowCase {
    const char* today;
    bool shown;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.today; }

class HolidayWindowTest : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(HolidayWindowTest, BothEndsCount)
{
    EXPECT_EQ(CommonHelp::judgeTodayDateShowHolidayImageWithTodayDate(QString::fromLatin1(GetParam().today),
                                                                      QStringLiteral("2024-09-29"),
                                                                      QStringLiteral("2024-10-07")),
              GetParam().shown)
        << GetParam().today;
}

INSTANTIATE_TEST_SUITE_P(NationalDayWeek, HolidayWindowTest,
                         ::testing::Values(WindowCase{"2024-09-28", false}, WindowCase{"2024-09-29", true},
                                           WindowCase{"2024-10-01", true}, WindowCase{"2024-10-07", true},
                                           WindowCase{"2024-10-08", false}));

TEST(HolidayPictureTest, ChoosesTheScreenSizeElseTheFirstEntry)
{
    const QVariantList both = {
        QVariantMap{{"size", "1136 * 640"}, {"file_url", "http://h/tall.png"}},
        QVariantMap{{"size", "960 * 640"}, {"file_url", "http://h/short.png"}},
    };
    EXPECT_EQ(CommonHelp::getHolidayImageUrlWithScreenHeight(568, both), "http://h/tall.png");
    EXPECT_EQ(CommonHelp::getHolidayImageUrlWithScreenHeight(480, both), "http://h/short.png");

    const QVariantList tallOnly = {QVariantMap{{"size", "1136 * 640"}, {"file_url", "http://h/tall.png"}}};
    EXPECT_EQ(CommonHelp::getHolidayImageUrlWithScreenHeight(480, tallOnly), "http://h/tall.png");
    EXPECT_EQ(CommonHelp::getHolidayImageUrlWithScreenHeight(480, {}), "");
}

TEST(CommonHelpTest, CompareStringIsPlainTextOrder)
{
    EXPECT_EQ(CommonHelp::compareString("10", "9"), -1);
    EXPECT_EQ(CommonHelp::compareString("2024-05-01", "2024-05-01"), 0);
    EXPECT_EQ(CommonHelp::compareString("b", "a"), 1);
    EXPECT_EQ(CommonHelp::compareString("A", "a"), -1) << "case-sensitive";
}

TEST(CommonHelpTest, AgeCountsYearsOnlyAndIsZeroWithoutABirthYear)
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    EXPECT_EQ(CommonHelp::getUserAgeWithBirthday(QStringLiteral("1990-12-31")), 34) << "month and day play no part";
    EXPECT_EQ(CommonHelp::getUserAgeWithBirthday(QStringLiteral("2024-01-01")), 0);
    // Not the current year, as a birthday read as year 0 would give.
    EXPECT_EQ(CommonHelp::getUserAgeWithBirthday(QString()), 0);
    EXPECT_EQ(CommonHelp::getUserAgeWithBirthday(QVariant()), 0);
    EXPECT_EQ(CommonHelp::getUserAgeWithBirthday(QStringLiteral("unknown")), 0);
}

TEST(CommonHelpTest, StandardWeightBySex)
{
    EXPECT_FLOAT_EQ(CommonHelp::getUserStandardWeightWithHeight(180, 1), 70.0f);
    EXPECT_FLOAT_EQ(CommonHelp::getUserStandardWeightWithHeight(160, 0), float((160 * 1.37 - 110) * 0.45));
    EXPECT_FLOAT_EQ(CommonHelp::getUserStandardWeightWithHeight(160, 2), float((160 * 1.37 - 110) * 0.45));
}

TEST(CommonHelpTest, DayTextsComeFromTheClockInLocalTime)
{
    Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(23, 30), Qt::LocalTime));
    EXPECT_EQ(CommonHelp::getTodayDateStr(), "2024-05-01");
    const QDateTime stamp(QDate(2024, 5, 1), QTime(7, 8, 9), Qt::UTC);
    EXPECT_EQ(CommonHelp::stringFromDate(stamp), "2024-05-01");
    EXPECT_EQ(CommonHelp::stringFromDateWithSecond(stamp), "2024-05-01 15:08:09");
}

TEST(CommonHelpTest, ParsesDaysAndTimeStamps)
{
    EXPECT_EQ(CommonHelp::dateFromString("2024-03-05"), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(CommonHelp::dateFromStringWithSecond("2024-03-05 12:34:56"),
              QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56), Qt::LocalTime));
    // A bare day read as a time stamp goes through the early-morning fallback.
    EXPECT_EQ(CommonHelp::dateFromStringWithSecond("2024-03-05"),
              QDateTime(QDate(2024, 3, 5), QTime(1, 0), Qt::LocalTime));
    EXPECT_FALSE(CommonHelp::dateFromString("").isValid());
    EXPECT_FALSE(CommonHelp::dateFromString("2024-02-30").isValid());
    EXPECT_FALSE(CommonHelp::dateFromStringWithSecond("yesterday").isValid());
}

TEST(CommonHelpTest, DayWithoutMidnightGivesOneInTheMorning)
{
    // Sao Paulo skipped from 00:00 to 01:00 on 4 November 2018.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    ASSERT_TRUE(saoPaulo.isValid());
    const QDateTime parsed = CommonHelp::dateFromString("2018-11-04", saoPaulo);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.toUTC(), QDateTime(QDate(2018, 11, 4), QTime(3, 0), Qt::UTC)) << "01:00 local, UTC-2";
    EXPECT_EQ(CommonHelp::dateFromString("2018-11-05", saoPaulo).toUTC(),
              QDateTime(QDate(2018, 11, 5), QTime(2, 0), Qt::UTC));
}

TEST(CommonHelpTest, ServerMessagesWithoutLatinLettersAreShownAsSent)
{
    EXPECT_TRUE(CommonHelp::isMessageWithoutLatinLetters("密码错误"));
    EXPECT_TRUE(CommonHelp::isMessageWithoutLatinLetters("手机号已注册，123"));
    // The characters between "Z" and "a" are not letters: such messages are still shown.
    EXPECT_TRUE(CommonHelp::isMessageWithoutLatinLetters("账号_不存在"));
    EXPECT_TRUE(CommonHelp::isMessageWithoutLatinLetters("[错误]"));
    EXPECT_FALSE(CommonHelp::isMessageWithoutLatinLetters("Internal Server Error"));
    EXPECT_FALSE(CommonHelp::isMessageWithoutLatinLetters("用户id无效"));
    EXPECT_FALSE(CommonHelp::isMessageWithoutLatinLetters(""));
}

TEST(CommonHelpTest, AlertUsesTheSharedTitleAndButton)
{
    CommonHelp::alertWithMessage(QStringLiteral("请保持网络畅通！"));
    AlertView* alert = TestUi::shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "请保持网络畅通！");
    EXPECT_EQ(alert->buttonTitles(), QStringList{"确定"});
}

TEST(FactoryTest, EachWidgetGoesLastIntoItsParentWithItsSettings)
{
    QWidget parent;
    parent.resize(320, 480);
    QWidget* view = CommonHelp::createViewWithFrame(QRectF(0, 10, 320, 40), QColor(250, 250, 250), &parent);
    EXPECT_EQ(view->geometry(), QRect(0, 10, 320, 40));
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(250, 250, 250));

    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(10, 60, 200, 20), QStringLiteral("体重"),
                                                     QColor(77, 77, 77), QFont(), &parent);
    EXPECT_EQ(label->parentWidget(), &parent);
    EXPECT_EQ(parent.children().last(), label);
    EXPECT_EQ(label->text(), "体重");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(77, 77, 77));
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_FALSE(label->wordWrap()) << "one line, as the platform's default";

    ImageView* missing = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 40, 40), "noSuchPicture", &parent);
    EXPECT_TRUE(ImageLibrary::isPlaceholder(missing->image())) << "a missing name shows the neutral picture";
}

TEST(FactoryTest, ButtonsCallTheirActionOnlyWhileTheTargetLives)
{
    QWidget parent;
    int taps = 0;
    auto* target = new QObject;
    Button* withImage = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(0, 0, 60, 30), "navigationBar_leftItem.png", [&] { ++taps; }, target, &parent);
    EXPECT_FALSE(withImage->image().isNull());
    parent.resize(320, 100);
    parent.show();
    TestUi::tap(withImage);
    EXPECT_EQ(taps, 1);
    delete target;
    TestUi::tap(withImage);
    EXPECT_EQ(taps, 1);

    Button* titled = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 40, 100, 30), QStringLiteral("确定"),
                                                               QString(), [&] { ++taps; }, &parent, &parent);
    EXPECT_EQ(titled->title(), "确定");
    EXPECT_TRUE(titled->backgroundImage().isNull()) << "an empty name gives no background";
    titled->show();
    TestUi::tap(titled);
    EXPECT_EQ(taps, 2);
}

TEST(FactoryTest, RoundProgressTakesTheThemeColour)
{
    AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(32, 165, 88));
    QWidget parent;
    RoundProgressView* progress = CommonHelp::createRoundProgressViewWithFrame(QRectF(0, 0, 50, 50), &parent);
    EXPECT_EQ(progress->tintColor(), QColor(32, 165, 88));
    EXPECT_EQ(progress->lineWidth(), 3.0);
    EXPECT_EQ(progress->borderWidth(), 0.0);
}

TEST(SpinTest, QuarterTurnsAccumulateUntilRemoved)
{
    ImageView view;
    EXPECT_EQ(CommonHelp::rotate360DegreeWithImageView(&view), &view);
    ASSERT_EQ(view.timeLines().size(), 1);
    QTimeLine* spin = view.timeLines().first();
    // 10,000 quarter turns of 0.2 s.
    EXPECT_EQ(spin->duration() * spin->loopCount(), 10000 * 200);
    EXPECT_EQ(spin->duration(), 4 * 200);
    EXPECT_EQ(spin->state(), QTimeLine::Running);
    // A frame of a 60-frame screen or sooner, not a tick of a few steps a second.
    EXPECT_LE(spin->updateInterval(), 17);

    struct Case {
        int milliseconds;
        qreal shown;
    };
    for (const Case& c : {Case{200, 90}, Case{100, 45}, Case{250, 112.5}, Case{700, 315}, Case{790, 355.5}}) {
        spin->setCurrentTime(c.milliseconds);
        EXPECT_DOUBLE_EQ(view.rotation(), c.shown) << c.milliseconds;
    }
    // Every frame of a turn shows a new angle, further on than the one before.
    qreal before = -1;
    for (int milliseconds = 0; milliseconds < 800; milliseconds += spin->updateInterval()) {
        spin->setCurrentTime(milliseconds);
        EXPECT_GT(view.rotation(), before) << milliseconds;
        before = view.rotation();
    }

    view.removeAllAnimations();
    EXPECT_TRUE(view.timeLines().isEmpty());
    EXPECT_DOUBLE_EQ(view.rotation(), 0);
}

} // namespace
