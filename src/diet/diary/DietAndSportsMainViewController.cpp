#include "diet/diary/DietAndSportsMainViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "ui/CalorieEntryPanel.h"
#include "diet/diary/DiaryCalendarView.h"
#include "diet/diary/DiaryKindList.h"
#include "diet/diary/DiarySummaryView.h"
#include "diet/diary/DietAndSportsEncourageViewController.h"
#include "diet/diary/DietAndSportsManuallyAddViewController.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/LibraryContext.h"
#include "diet/rules/DiaryKinds.h"
#include "diet/rules/DiaryMonth.h"
#include "diet/rules/LibraryHub.h"
#include "diet/rules/LoadedDiaryDays.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

// At a limit the arrow shows its untinted grey picture.
QImage arrowImage(const QString& normal, const QString& atLimitPicture, bool atLimit)
{
    if (atLimit)
        return ImageLibrary::imageNamed(atLimitPicture);
    return ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(normal), ThemeColor::gloablTextColor());
}

QString today()
{
    return CommonHelp::getTodayDateStr();
}

} // namespace

DietAndSportsMainViewController::DietAndSportsMainViewController(QWidget* parent)
    : QuenvarBaseViewController(parent),
      m_days(std::make_unique<LoadedDiaryDays>(QVariantList(), QString())),
      m_quickRecords([this](QWidget* host, const QRectF& frame, const QuickRecordEditor::Call& call,
                            QuickRecordEditor::OnData onData) { request(host, frame, call, std::move(onData)); })
{
    setObjectName(QStringLiteral("DietAndSportsMainViewController"));
    m_quickRecords.isBusy = [this] { return m_request.isBusy(); };
    m_quickRecords.onClosed = [this] { m_clickOneRowToQuickAdd = false; };
}

DietAndSportsMainViewController::~DietAndSportsMainViewController() = default;

QVariantList DietAndSportsMainViewController::daysValueArray() const
{
    return m_days->days();
}

void DietAndSportsMainViewController::setDaysValueArray(const QVariantList& days)
{
    m_days = std::make_unique<LoadedDiaryDays>(days, m_firstRecordDateStr);
}

void DietAndSportsMainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    // The first diary date may be set after the days.
    m_days = std::make_unique<LoadedDiaryDays>(m_days->days(), m_firstRecordDateStr);
    PageBackground::fill(this);
    setTitle(QStringLiteral("饮食与运动"));
    setNavigationbarItem();
    addChooseDayView();
    addScrollView();
    refreshTheTotalView();
}

void DietAndSportsMainViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // Another diary opened meanwhile (in another tab) names its own day for the library: records
    // added from here go to the day this screen shows.
    // The same day named already keeps the weight as the server gave it.
    const QVariantMap shown = m_days->shown();
    if (!shown.isEmpty()
        && NumberText::intValue(shown.value(QStringLiteral("food_sport_record_id"))) != LibraryContext::currentRecordId())
        DiaryDay::rememberForLibrary(shown);
}

void DietAndSportsMainViewController::setNavigationbarItem()
{
    QPointer<DietAndSportsMainViewController> self(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        }));
    BarButtonItem* exchange = BarButtonItemFactory::barButtonItemWithImageName(
        m_calendar ? QStringLiteral("moodDiary_list.png") : QStringLiteral("moodDiary_calendar.png"), this, [self] {
            if (self)
                self->listAndCalendarExchange();
        });
    exchange->setObjectName(QStringLiteral("listAndCalendarButton"));
    if (exchange->customView())
        exchange->customView()->setObjectName(QStringLiteral("listAndCalendarButton"));
    navigationItem()->setRightBarButtonItem(exchange);
}

void DietAndSportsMainViewController::addChooseDayView()
{
    m_lastDayButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(50, 10, 30, 30), QString(),
                                                                    [this] { lastDay(); }, this, this);
    m_lastDayButton->setObjectName(QStringLiteral("lastDayButton"));
    m_lastDayButton->setAdjustsImageWhenHighlighted(false);
    m_dayLabel = CommonHelp::createLabelWithFrame(QRectF(80, 10, 160, 30), QStringLiteral("今天"),
                                                  ThemeColor::gloablTextColor(), AppFont::font(15), this);
    m_dayLabel->setObjectName(QStringLiteral("dayLabel"));
    m_dayLabel->setAlignment(Qt::AlignCenter);
    m_nextDayButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(240, 10, 30, 30), QString(),
                                                                    [this] { nextDay(); }, this, this);
    m_nextDayButton->setObjectName(QStringLiteral("nextDayButton"));
    m_nextDayButton->setAdjustsImageWhenHighlighted(false);
    CommonHelp::createViewWithFrame(QRectF(10, 45, 300, 2), QColor(223, 223, 223), this)->setAutoFillBackground(true);
}

void DietAndSportsMainViewController::addScrollView()
{
    m_backScrollView = new ScrollView(this);
    m_backScrollView->setObjectName(QStringLiteral("backScrollView"));
    m_backScrollView->setGeometry(0, 55, 320, ScreenProfile::pageHeight() - 55);
    m_backScrollView->setBackgroundColor(PageBackground::grey);
    m_backScrollView->setShowsVerticalScrollIndicator(false);
    m_backScrollView->setContentSize(QSize(320, 675));
    QWidget* content = m_backScrollView->contentView();
    m_summary = new DiarySummaryView(content);
    m_summary->move(0, 0);
    m_list = new DiaryKindList(content);
    m_list->move(0, DiarySummaryView::height);
    m_list->onFindInLibrary = [this] { addDietOrSport(); };
    m_list->onManualAdd = [this] {
        m_clickOneRowToQuickAdd = false;
        quickAdd();
    };
    m_list->onRecordTapped = [this](int kind, int row) { recordTapped(kind, row); };
    m_encourageButton = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(80, DiarySummaryView::height + DiaryKindList::height + 20, 160, 30), QStringLiteral("鼓励一下"), QString(),
        [this] { encourage(); }, this, content);
    m_encourageButton->setObjectName(QStringLiteral("encourageButton"));
    m_encourageButton->setCornerRadius(5);
}

void DietAndSportsMainViewController::refreshArrows()
{
    m_lastDayButton->setImage(arrowImage(QStringLiteral("dietAndSports_main_lastDay.png"),
                                         QStringLiteral("dietAndSports_main_lastDay_notFound.png"), m_days->atFirstDay()));
    m_nextDayButton->setImage(arrowImage(QStringLiteral("dietAndSports_main_nextDay.png"),
                                         QStringLiteral("dietAndSports_main_nextDay_notFound.png"),
                                         m_days->shownDate() == today()));
}

void DietAndSportsMainViewController::refreshTheTotalView()
{
    const QVariantMap day = m_days->shown();
    m_currentDateStr = DiaryDay::date(day);
    const bool isToday = m_currentDateStr == today();
    m_dayLabel->setText(isToday ? QStringLiteral("今天") : m_currentDateStr);
    m_encourageButton->setBackgroundColor(isToday ? QColor(255, 102, 102) : QColor(200, 200, 200));
    m_encourageButton->setTitleColor(isToday ? Qt::white : Qt::black);
    m_summary->showDay(day);
    m_list->showDay(day);
    refreshArrows();
}

bool DietAndSportsMainViewController::request(QWidget* host, const QRectF& loadingFrame,
                                              const std::function<void(ClientCompletionBlock)>& send,
                                              std::function<void(const QVariantMap&)> onData,
                                              std::function<void()> onFailure)
{
    return m_request.send([&send](QVariantMap&, ClientCompletionBlock block) { send(std::move(block)); }, {},
                          loadingFrame, std::move(onData), std::move(onFailure), host);
}

// ---- Day paging ----

void DietAndSportsMainViewController::lastDay()
{
    if (m_request.isBusy())
        return;
    const LoadedDiaryDays::StepResult step = m_days->back();
    if (step.step == LoadedDiaryDays::Step::Shown) {
        DiaryDay::rememberForLibrary(m_days->shown());
        refreshTheTotalView();
    } else if (step.step == LoadedDiaryDays::Step::Fetch) {
        fetchNeighbour(step.date, step.direction);
    }
}

void DietAndSportsMainViewController::nextDay()
{
    if (m_request.isBusy())
        return;
    const LoadedDiaryDays::StepResult step = m_days->forward(today());
    if (step.step == LoadedDiaryDays::Step::Shown) {
        DiaryDay::rememberForLibrary(m_days->shown());
        refreshTheTotalView();
    } else if (step.step == LoadedDiaryDays::Step::Fetch) {
        fetchNeighbour(step.date, step.direction);
    }
}

void DietAndSportsMainViewController::fetchNeighbour(const QString& date, const QString& direction)
{
    QVariantMap params{{QStringLiteral("current_date"), date}, {QStringLiteral("direction"), direction}};
    const bool sent = request(
        this, QRectF(130, 150, 60, 60),
        [params](ClientCompletionBlock block) mutable {
            QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneDayRecord(params, std::move(block));
        },
        [this](const QVariantMap& reply) {
            m_days->fetched(DiaryDay::fromReply(reply));
            DiaryDay::rememberForLibrary(reply.value(QStringLiteral("food_sport_record_id")),
                                         reply.value(QStringLiteral("weight")));
            refreshTheTotalView();
        },
        [this] { m_days->fetchFailed(); });
    if (!sent)
        m_days->fetchFailed();
}

// ---- Record changes ----

void DietAndSportsMainViewController::showDayAfterChange(int kind)
{
    refreshTheTotalView();
    m_list->openPanel(kind, false);
}

void DietAndSportsMainViewController::addDiet(const QVariantMap& record, int meal)
{
    if (meal < 0 || meal >= DiaryKinds::firstSport)
        return;
    m_days->append(meal, {record});
    DiaryKinds::setSelectedKind(meal);
    showDayAfterChange(meal);
}

void DietAndSportsMainViewController::addSport(const QVariantMap& record, int sport)
{
    if (sport < 0 || sport > 1)
        return;
    const int kind = DiaryKinds::firstSport + sport;
    m_days->append(kind, {record});
    DiaryKinds::setSelectedKind(kind);
    showDayAfterChange(kind);
}

void DietAndSportsMainViewController::updateDietOrSport(const QVariantMap& record)
{
    const int kind = m_list->currentKind();
    m_days->replace(kind, m_clickTableViewRow, record);
    showDayAfterChange(kind);
}

void DietAndSportsMainViewController::deleteDietOrSport()
{
    const int kind = m_list->currentKind();
    m_days->remove(kind, m_clickTableViewRow);
    showDayAfterChange(kind);
}

void DietAndSportsMainViewController::collectionFoodWithFoodId(int foodId, int)
{
    m_days->setCollected(false, foodId, true);
}

void DietAndSportsMainViewController::cancleCollectionFoodWithFoodId(int foodId, int)
{
    m_days->setCollected(false, foodId, false);
}

void DietAndSportsMainViewController::collectionSportWithSportId(int sportId, int)
{
    m_days->setCollected(true, sportId, true);
}

void DietAndSportsMainViewController::cancleCollectionSportWithSportId(int sportId, int)
{
    m_days->setCollected(true, sportId, false);
}

void DietAndSportsMainViewController::addMutipleManuallyAddData(const QVariantList& entries)
{
    const int kind = m_list->currentKind();
    m_days->append(kind, entries);
    showDayAfterChange(kind);
}

void DietAndSportsMainViewController::addDietOrSport()
{
    const bool sport = DiaryKinds::selectedTypeIsSport();
    request(
        this, QRectF(130, 150, 60, 60),
        [sport](ClientCompletionBlock block) { LibraryHub::requestCategories(sport, std::move(block)); },
        [this, sport](const QVariantMap& reply) {
            if (navigationController())
                navigationController()->pushViewController(
                    Destinations::planPage.make(QStringLiteral("DietAndSportsCategoryViewController"),
                                                LibraryHub::pageProperties(reply, sport)),
                    true);
        });
}

void DietAndSportsMainViewController::recordTapped(int kind, int row)
{
    m_clickTableViewRow = row;
    const QVariantMap record = DiaryDay::records(m_days->shown(), kind).value(row).toMap();
    if (DiaryDay::isQuickRecord(record, kind)) {
        m_clickOneRowToQuickAdd = true;
        quickAdd();
        return;
    }
    if (navigationController())
        navigationController()->pushViewController(
            Destinations::planPage.make(QStringLiteral("DietAndSportsAddOrDeleteViewController"),
                                        {{QStringLiteral("fromType"), 1}, {QStringLiteral("oneRecordDic"), record}}),
            true);
}

void DietAndSportsMainViewController::quickAdd()
{
    if (m_clickOneRowToQuickAdd) {
        openQuickAddPanel(m_clickTableViewRow);
        return;
    }
    auto* list = new DietAndSportsManuallyAddViewController;
    list->setTitle(QStringLiteral("手动添加"));
    list->setDietAndSportsManuallyAddViewControllerDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(list, true);
}

// ---- Quick records ----

void DietAndSportsMainViewController::openQuickAddPanel(int row)
{
    const int kind = m_list->currentKind();
    const QVariantMap record = DiaryDay::records(m_days->shown(), kind).value(row).toMap();
    // Replies act on this record, wherever the page has moved by then.
    const QString date = m_days->shownDate();
    const int dataId = NumberText::intValue(record.value(QStringLiteral("data_id")));
    auto shownAgain = [this, date, kind] {
        refreshTheTotalView();
        if (m_days->shownDate() == date)
            m_list->openPanel(kind, false);
    };
    m_quickRecords.open(
        kind, record,
        [this, date, kind, dataId, shownAgain](const QVariantMap& changed) {
            m_days->replaceRecord(date, kind, dataId, changed);
            shownAgain();
        },
        [this, date, kind, dataId, shownAgain] {
            m_days->removeRecord(date, kind, dataId);
            shownAgain();
        });
}

// ---- Encouragement ----

void DietAndSportsMainViewController::encourage()
{
    if (m_currentDateStr != today() || !navigationController())
        return;
    auto* page = new DietAndSportsEncourageViewController;
    page->setTodayValueDic(m_days->shown());
    navigationController()->pushViewController(page, true);
}

// ---- Month calendar ----

void DietAndSportsMainViewController::listAndCalendarExchange()
{
    if (m_calendar) {
        delete m_calendar;
        m_months.reset();
        setNavigationbarItem();
        return;
    }
    const QDate now = Clock::today();
    QVariantMap params{{QStringLiteral("current_month"), DiaryMonth::key(now)}};
    request(
        this, QRectF(130, 120, 60, 60),
        [params](ClientCompletionBlock block) mutable {
            QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneMonthRecords(params, std::move(block));
        },
        [this, now](const QVariantMap& reply) {
            m_months = std::make_unique<LoadedDiaryMonths>(now, m_firstRecordDateStr,
                                                           reply.value(QStringLiteral("month_datas")).toList());
            delete m_calendar;
            m_calendar = new DiaryCalendarView(this);
            m_calendar->setGeometry(rect());
            m_calendar->onLastMonth = [this] { lastMonth(); };
            m_calendar->onNextMonth = [this] { nextMonth(); };
            m_calendar->onCheckRecord = [this](const QVariantMap& day) { checkRecord(day); };
            m_calendar->show();
            m_calendar->raise();
            setNavigationbarItem();
            showCalendarMonth();
        });
}

void DietAndSportsMainViewController::showCalendarMonth()
{
    if (!m_calendar || !m_months)
        return;
    m_calendar->showMonth(m_months->shown(), !m_months->atFirstMonth(), !m_months->atCurrentMonth(), Clock::today());
}

void DietAndSportsMainViewController::lastMonth()
{
    if (m_request.isBusy() || !m_months)
        return;
    const LoadedDiaryMonths::Step step = m_months->back();
    if (step == LoadedDiaryMonths::Step::Shown) {
        showCalendarMonth();
        return;
    }
    if (step != LoadedDiaryMonths::Step::Fetch)
        return;
    QVariantMap params{{QStringLiteral("current_month"), DiaryMonth::key(m_months->shownMonth())}};
    const bool sent = request(
        m_calendar, QRectF(130, 120, 60, 60),
        [params](ClientCompletionBlock block) mutable {
            QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneMonthRecords(params, std::move(block));
        },
        [this](const QVariantMap& reply) {
            if (!m_months)
                return;
            m_months->fetched(reply.value(QStringLiteral("month_datas")).toList());
            showCalendarMonth();
        },
        [this] {
            if (m_months)
                m_months->fetchFailed();
        });
    if (!sent)
        m_months->fetchFailed();
}

void DietAndSportsMainViewController::nextMonth()
{
    if (m_request.isBusy() || !m_months)
        return;
    if (m_months->forward() == LoadedDiaryMonths::Step::Shown)
        showCalendarMonth();
}

void DietAndSportsMainViewController::checkRecord(const QVariantMap& day)
{
    if (m_request.isBusy() || !DiaryMonth::hasRecords(day))
        return;
    QVariantMap params{{QStringLiteral("current_date"), DiaryDay::date(day)}};
    request(
        this, QRectF(130, 150, 60, 60),
        [params](ClientCompletionBlock block) mutable {
            QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneDayRecord(params, std::move(block));
        },
        [this](const QVariantMap& reply) {
            DiaryDay::rememberForLibrary(reply.value(QStringLiteral("food_sport_record_id")),
                                         reply.value(QStringLiteral("weight")));
            m_days->replaceWith(DiaryDay::fromReply(reply));
            delete m_calendar;
            m_months.reset();
            setNavigationbarItem();
            refreshTheTotalView();
        });
}
