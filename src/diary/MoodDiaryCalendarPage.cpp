#include "diary/MoodDiaryCalendarPage.h"

#include "diary/DiaryCalendarCell.h"
#include "diary/DiaryImages.h"
#include "diary/rules/DiaryCalendarMonth.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/Button.h"
#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {
const int kGridTop = 72;
const int kGridRowPitch = 37;


QString monthText(const QDate& month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}
} // namespace

MoodDiaryCalendarPage::MoodDiaryCalendarPage(QWidget* parent, EntryTapped tapped) : QWidget(parent), m_tapped(std::move(tapped))
{
    setObjectName(QStringLiteral("calendarPage"));
    setGeometry(parent->rect());
    PageBackground::fill(this);
    addMonthBar();
    m_calendar = new MonthCalendarView(this);
    m_calendar->setCellStyle(MonthCalendarView::CellStyle::Tiles);
    m_calendar->setHeaderHeight(kGridTop - 54);
    m_calendar->setRowHeight(kGridRowPitch - 1);  // tiles stand a point apart
    m_calendar->move(0, 54);
    connect(m_calendar, &MonthCalendarView::daySelected, this, [this](const QDate& day) { selectDay(day); });
    reload();
}

void MoodDiaryCalendarPage::addMonthBar()
{
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 10, 320, 44), Qt::white, this);
    bar->setObjectName(QStringLiteral("monthBar"));
    m_lastMonthButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(16, 0, 44, 44), QString(), [this] { lastMonth(); },
                                                                      this, bar);
    m_lastMonthButton->setObjectName(QStringLiteral("lastMonthButton"));
    m_lastMonthButton->setAdjustsImageWhenHighlighted(false);
    m_monthLabel = CommonHelp::createLabelWithFrame(QRectF(60, 0, 200, 44), QString(), ThemeColor::gloablTextColor(),
                                                    AppFont::font(20), bar);
    m_monthLabel->setObjectName(QStringLiteral("calendarMonthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_nextMonthButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(260, 0, 44, 44), QString(), [this] { nextMonth(); },
                                                                      this, bar);
    m_nextMonthButton->setObjectName(QStringLiteral("nextMonthButton"));
    m_nextMonthButton->setAdjustsImageWhenHighlighted(false);
}

void MoodDiaryCalendarPage::reload()
{
    m_allDiaries = MoodDiaryManager::forCurrentUser().currentList();
    m_oldestMonth = DiaryCalendarMonth::oldestMonth(m_allDiaries);
    showMonth(Clock::today());
}

void MoodDiaryCalendarPage::refresh()
{
    const QDate day = m_selectedDay;
    m_allDiaries = MoodDiaryManager::forCurrentUser().currentList();
    m_oldestMonth = DiaryCalendarMonth::oldestMonth(m_allDiaries);
    showMonth(shownMonth());
    if (day.isValid())
        selectDay(day);
}

QDate MoodDiaryCalendarPage::shownMonth() const
{
    return m_calendar->month();
}

bool MoodDiaryCalendarPage::canGoBack() const
{
    return !m_oldestMonth.isEmpty() && monthText(shownMonth()) > m_oldestMonth;
}

bool MoodDiaryCalendarPage::canGoForward() const
{
    return monthText(shownMonth()) < monthText(Clock::today());
}

void MoodDiaryCalendarPage::lastMonth()
{
    if (canGoBack())
        showMonth(shownMonth().addMonths(-1));
}

void MoodDiaryCalendarPage::nextMonth()
{
    if (canGoForward())
        showMonth(shownMonth().addMonths(1));
}

void MoodDiaryCalendarPage::showMonth(const QDate& month)
{
    m_calendar->setMonth(month);
    m_calendar->clearMarks();
    const QDate first = m_calendar->month();
    m_monthDays = DiaryCalendarMonth::sectionsOf(m_allDiaries, first);
    m_monthOfDays = first;
    for (auto it = m_monthDays.cbegin(); it != m_monthDays.cend(); ++it)
        m_calendar->setBadge(first.addDays(it.key() - 1), QString::number(it.value().size()));
    m_monthLabel->setText(QString::number(first.year()) + Localizable::text(QStringLiteral("MoodDiaryViewController_year"))
                          + QString::number(first.month()) + Localizable::text(QStringLiteral("MoodDiaryViewController_month")));
    refreshArrows();
    const QDate today = Clock::today();
    selectDay(monthText(today) == monthText(first) ? today : first);
}

void MoodDiaryCalendarPage::refreshArrows()
{
    m_lastMonthButton->setImage(canGoBack() ? DiaryImages::tinted(QStringLiteral("moodDiary_calendar_lastMonth.png"))
                                            : DiaryImages::plain(QStringLiteral("moodDiary_calendar_lastMonth_notFind.png")));
    m_nextMonthButton->setImage(canGoForward() ? DiaryImages::tinted(QStringLiteral("moodDiary_calendar_nextMonth.png"))
                                               : DiaryImages::plain(QStringLiteral("moodDiary_calendar_nextMonth_notFind.png")));
}

void MoodDiaryCalendarPage::selectDay(const QDate& day)
{
    m_selectedDay = day;
    m_calendar->setSelectedDate(day);
    const QDate month(day.year(), day.month(), 1);
    if (month != m_monthOfDays) {
        m_monthDays = DiaryCalendarMonth::sectionsOf(m_allDiaries, month);
        m_monthOfDays = month;
    }
    m_dayEntries = m_monthDays.value(day.day());
    refreshDayPanel();
}

// The panel and its table stay for the page's life; each day only fills them in, and the table
// hands its rows back for the next day's entries.
void MoodDiaryCalendarPage::addDayPanel()
{
    m_dayPanel = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 0), Qt::white, this);
    m_dayPanel->setObjectName(QStringLiteral("dayPanel"));
    const QColor theme = ThemeColor::gloablTextColor();
    m_dayNumber = CommonHelp::createLabelWithFrame(QRectF(15, 40, 40, 22), QString(), theme, AppFont::font(25), m_dayPanel);
    m_dayNumber->setAlignment(Qt::AlignCenter);
    m_weekday = CommonHelp::createLabelWithFrame(QRectF(15, 62, 40, 20), QString(), theme, AppFont::font(12), m_dayPanel);
    m_weekday->setAlignment(Qt::AlignCenter);
    m_noDiary = CommonHelp::createLabelWithFrame(QRectF(60, 100, 200, 40),
                                                 Localizable::text(QStringLiteral("MoodDiaryViewController_theDayNoDiary")), theme,
                                                 AppFont::font(25), m_dayPanel);
    m_noDiary->setObjectName(QStringLiteral("calendarNoDiaryLabel"));
    m_noDiary->setAlignment(Qt::AlignCenter);
    m_diaryCount = CommonHelp::createLabelWithFrame(QRectF(60, 10, 200, 20), QString(), theme, AppFont::font(16), m_dayPanel);
    m_diaryCount->setObjectName(QStringLiteral("calendarDiariesCountLabel"));
    m_dayTable = new TableView(TableView::Style::Plain, m_dayPanel);
    m_dayTable->setObjectName(QStringLiteral("calendarOneDayTableView"));
    m_dayTable->setClearsSelectionAfterTap(true);
    m_dayTable->setDataSource(this);
    m_dayTable->setDelegate(this);
}

void MoodDiaryCalendarPage::refreshDayPanel()
{
    if (!m_dayPanel)
        addDayPanel();
    const int lines = m_calendar->grid().rowCount();
    const int top = kGridTop + lines * kGridRowPitch + 10;
    m_dayPanel->setGeometry(0, top, 320, height() - top);
    m_dayNumber->setText(QString::number(m_selectedDay.day()));
    // Weekday keys run from Monday ("_1day") to Sunday ("_7day").
    const QString weekdayKey = QStringLiteral("MoodDiaryViewController_%1day").arg(m_selectedDay.dayOfWeek());
    m_weekday->setText(Localizable::text(weekdayKey));
    const bool none = m_dayEntries.isEmpty();
    m_noDiary->setVisible(none);
    m_diaryCount->setVisible(!none);
    m_dayTable->setVisible(!none);
    if (none) {
        m_noDiary->move(60, lines == 6 ? 65 : 100);
        // Rows of an earlier day go back to the table's pool for the next day with entries.
        if (m_dayTable->visibleCells().size() > 0)
            m_dayTable->reloadData();
    } else {
        m_diaryCount->setText(QString::number(m_dayEntries.size())
                              + Localizable::text(QStringLiteral("MoodDiaryViewController_howManyDiary")));
        m_dayTable->setGeometry(55, 30, 240, m_dayPanel->height() - 30);
        m_dayTable->setContentOffset(QPointF(0, 0));
        m_dayTable->reloadData();
    }
    m_dayPanel->show();
}

int MoodDiaryCalendarPage::numberOfRows(TableView*, int)
{
    return int(m_dayEntries.size());
}

TableViewCell* MoodDiaryCalendarPage::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<DiaryCalendarCell*>(tableView->dequeueReusableCell(DiaryCalendarCell::reuseIdentifier));
    if (!cell)
        cell = new DiaryCalendarCell;
    cell->showEntry(m_dayEntries.value(indexPath.row).toMap());
    return cell;
}

void MoodDiaryCalendarPage::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_tapped && indexPath.row < m_dayEntries.size())
        m_tapped(MoodDiaryEntry::createdAt(m_dayEntries.at(indexPath.row).toMap()));
}
