#include "diet/diary/DiaryCalendarView.h"

#include "diet/rules/DayBalance.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryMonth.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/ScreenProfile.h"
#include "plans/rules/EnergyText.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

constexpr int kHeaderTop = 10;
constexpr int kGridTop = kHeaderTop + 44;
constexpr int kCellHeight = 36;

QImage calendarImage(const char* name, bool tint)
{
    const QImage image = ImageLibrary::imageNamed(QLatin1String(name));
    return tint ? ImageHelpers::imageWithTintColor(image, ThemeColor::gloablTextColor()) : image;
}

void whiteBackground(QWidget* view)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
}

} // namespace

DiaryCalendarView::DiaryCalendarView(QWidget* parent) : ScrollView(parent)
{
    setObjectName(QStringLiteral("diaryCalendar"));
    setBackgroundColor(PageBackground::grey);
    setShowsVerticalScrollIndicator(false);
    QWidget* content = contentView();

    QWidget* header = CommonHelp::createViewWithFrame(QRectF(0, kHeaderTop, 320, 44), Qt::white, content);
    whiteBackground(header);
    m_lastMonth = CommonHelp::createButtonWithFrameAndImageName(QRectF(16, 0, 44, 44), QString(),
                                                                [this] {
                                                                    if (onLastMonth)
                                                                        onLastMonth();
                                                                },
                                                                this, header);
    m_lastMonth->setObjectName(QStringLiteral("lastMonthButton"));
    m_lastMonth->setAdjustsImageWhenHighlighted(false);
    m_monthLabel = CommonHelp::createLabelWithFrame(QRectF(60, 0, 200, 44), QString(), ThemeColor::gloablTextColor(),
                                                    AppFont::font(20), header);
    m_monthLabel->setObjectName(QStringLiteral("calendarMonthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_nextMonth = CommonHelp::createButtonWithFrameAndImageName(QRectF(260, 0, 44, 44), QString(),
                                                                [this] {
                                                                    if (onNextMonth)
                                                                        onNextMonth();
                                                                },
                                                                this, header);
    m_nextMonth->setObjectName(QStringLiteral("nextMonthButton"));
    m_nextMonth->setAdjustsImageWhenHighlighted(false);

    m_grid = new MonthCalendarView(content);
    m_grid->setObjectName(QStringLiteral("calendarGrid"));
    m_grid->setCellStyle(MonthCalendarView::CellStyle::Tiles);
    m_grid->setRowHeight(kCellHeight);
    m_grid->move(3, kGridTop);
    m_grid->resize(314, m_grid->fittingHeight());
    connect(m_grid, &MonthCalendarView::daySelected, this, [this](const QDate& date) { selectDay(date); });

    m_legend = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 25), Qt::white, content);
    whiteBackground(m_legend);
    Label* frame = CommonHelp::createLabelWithFrame(QRectF(20, 3.5, 21, 18), QString(), Qt::black, AppFont::font(10), m_legend);
    frame->setBoxLook(BoxLook::framed(1, ThemeColor::gloablTextColor(), 3));
    CommonHelp::createLabelWithFrame(QRectF(45, 0, 40, 25), QStringLiteral("选择"), Qt::black, AppFont::font(15), m_legend);
    CommonHelp::createImageViewWithFrame(QRectF(110, 4, 20, 17), QStringLiteral("fitnessMethod_calendar_oneDayPlanDone.png"),
                                         m_legend);
    CommonHelp::createLabelWithFrame(QRectF(134, 0, 40, 25), QStringLiteral("达标"), Qt::black, AppFont::font(15), m_legend);
    CommonHelp::createImageViewWithFrame(QRectF(200, 4, 20, 17),
                                         QStringLiteral("fitnessMethod_calendar_oneDayPlanNotDone.png"), m_legend);
    CommonHelp::createLabelWithFrame(QRectF(224, 0, 60, 25), QStringLiteral("未达标"), Qt::black, AppFont::font(15), m_legend);
}

void DiaryCalendarView::showMonth(const DiaryMonth& month, bool canGoBack, bool canGoForward, const QDate& selected)
{
    m_lastMonth->setImage(canGoBack ? calendarImage("moodDiary_calendar_lastMonth.png", true)
                                    : calendarImage("moodDiary_calendar_lastMonth_notFind.png", false));
    m_nextMonth->setImage(canGoForward ? calendarImage("moodDiary_calendar_nextMonth.png", true)
                                       : calendarImage("moodDiary_calendar_nextMonth_notFind.png", false));
    m_monthLabel->setText(DiaryMonth::label(month.firstDay()));

    m_days.clear();
    m_grid->clearMarks();
    m_grid->setMonth(month.firstDay());
    m_grid->resize(314, m_grid->fittingHeight());
    for (int d = 1; d <= month.dayCount(); ++d) {
        const QVariantMap day = month.day(d);
        m_days.append(day);
        if (!DiaryMonth::hasRecords(day))
            continue;
        const bool onTarget = DiaryDay::remaining(day) >= 0;
        m_grid->setMarkImage(month.firstDay().addDays(d - 1),
                             ImageLibrary::imageNamed(onTarget ? QStringLiteral("fitnessMethod_calendar_oneDayPlanDone.png")
                                                               : QStringLiteral("fitnessMethod_calendar_oneDayPlanNotDone.png")));
    }
    layoutBelowGrid();
    const QDate chosen = selected.isValid() && selected.month() == month.firstDay().month() &&
                                 selected.year() == month.firstDay().year()
                             ? selected
                             : month.firstDay();
    m_grid->setSelectedDate(chosen);
    selectDay(chosen);
}

void DiaryCalendarView::layoutBelowGrid()
{
    const int gridBottom = kGridTop + m_grid->height();
    m_legend->move(0, gridBottom + 5);
}

void DiaryCalendarView::selectDay(const QDate& date)
{
    m_selectedDay = m_days.value(date.day() - 1);
    QWidget* content = contentView();
    delete m_dayPanel;
    delete m_checkRecord;
    const int gridBottom = kGridTop + m_grid->height();
    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(0, gridBottom + 40, 320, 100), Qt::white, content);
    whiteBackground(panel);
    panel->setObjectName(QStringLiteral("calendarDayPanel"));
    m_dayPanel = panel;
    const int basic = DiaryDay::basic(m_selectedDay);
    if (basic == 0) {
        QLabel* none = CommonHelp::createLabelWithFrame(QRectF(0, 10, 320, 40), QStringLiteral("该天没有记录"),
                                                        ThemeColor::gloablTextColor(), AppFont::font(22), panel);
        none->setObjectName(QStringLiteral("noRecordLabel"));
        none->setAlignment(Qt::AlignCenter);
    } else {
        const DayBalance balance(basic, DiaryDay::intake(m_selectedDay), DiaryDay::consume(m_selectedDay));
        const QColor colour = QColor::fromRgb(balance.verdictRgb());
        Label* badge = CommonHelp::createLabelWithFrame(QRectF(10, 5, balance.badgeWidth(), 20), balance.verdictText(),
                                                        Qt::white, AppFont::font(14), panel);
        badge->setObjectName(QStringLiteral("calendarVerdict"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setBoxLook(BoxLook::filled(colour, 10));
        const int trackY = 75;
        CommonHelp::createViewWithFrame(QRectF(40, trackY, 240, 10), QColor(230, 230, 230), panel)->setAutoFillBackground(true);
        const int fill = qRound(balance.barPosition() * 240);
        QWidget* bar = CommonHelp::createViewWithFrame(QRectF(40, trackY, fill, 10), colour, panel);
        bar->setAutoFillBackground(true);
        const char* dots[] = {"dietAndSports_main_redCircle.png", "dietAndSports_main_yellowCircle.png",
                              "dietAndSports_main_greenCircle.png"};
        for (int i = 0; i < 3; ++i)
            CommonHelp::createImageViewWithFrame(QRectF(40 + i * 120 - 9, trackY - 4, 18, 18), QLatin1String(dots[i]), panel);
        ImageView* pointer = CommonHelp::createImageViewWithFrame(QRectF(40 + fill - 31.5, trackY - 25 - 16.5, 63, 33),
                                                                  balance.markerImage() + QStringLiteral(".png"), panel);
        const EnergyUnit unit = EnergyText::preferredUnit();
        QLabel* value = CommonHelp::createLabelWithFrame(QRectF(0, 0, 40, 24),
                                                         EnergyText::value(int(balance.remaining()), unit), Qt::white,
                                                         AppFont::font(14), pointer);
        value->setObjectName(QStringLiteral("calendarValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setContentsMargins(0, 0, 2, 0);
        CommonHelp::createLabelWithFrame(QRectF(42, 8, 20, 10), EnergyText::unitName(unit), Qt::white, AppFont::font(10),
                                         pointer);
    }
    panel->show();

    const int rows = m_grid->grid().rowCount();
    const bool fourInch = ScreenProfile::isFourInch();
    const int top = fourInch ? (rows == 4 ? 414 : rows == 5 ? 429 : 449) : (rows == 4 ? 370 : rows == 5 ? 410 : 450);
    // The kit's weekday row is 24 points high, a few more than the button's places allow for:
    // the button keeps clear of the day's panel above it.
    const int buttonTop = std::max(top, gridBottom + 40 + 100 + 10);
    Button* check = CommonHelp::createButtonWithFrameAndTitle(QRectF(80, buttonTop, 160, 30), QStringLiteral("查看记录"),
                                                              QString(),
                                                              [this] {
                                                                  if (onCheckRecord)
                                                                      onCheckRecord(m_selectedDay);
                                                              },
                                                              this, content);
    check->setObjectName(QStringLiteral("checkRecordButton"));
    m_checkRecord = check;
    check->setCornerRadius(5);
    const bool hasRecords = basic != 0;
    check->setBackgroundColor(hasRecords ? QColor(255, 102, 102) : QColor(200, 200, 200));
    check->setTitleColor(hasRecords ? Qt::white : Qt::black);
    check->show();
    // The small screen scrolls for five and six rows; the 4-inch one shows the whole month. Should
    // the button still end below the frame, the content reaches past it.
    int contentHeight = fourInch ? 0 : (rows == 4 ? 0 : rows == 5 ? 460 : 500);
    if (buttonTop + 30 > height())
        contentHeight = std::max(contentHeight, buttonTop + 30);
    setContentSize(QSize(320, contentHeight));
}
