#include "history/HistoryViewController.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "api/RequestTask.h"
#include "api/ServerChange.h"
#include "history/HistoryDeletePlan.h"
#include "history/HistoryDeletion.h"
#include "history/HistoryPointLook.h"
#include "history/HistoryReportHandOff.h"
#include "history/HistoryRowLayout.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/DBUser.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarUserDefault.h"
#include "ui/PersonNames.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeTable.h"

#include <QLabel>
#include <QScroller>
#include <QTimer>

#include <algorithm>

namespace {

using V = HistoryIndicatorValues;

const QColor kStandardGreen(43, 128, 0);
const QColor kWarningRed(255, 0, 0);
const QColor kDimGrey(180, 180, 181);
// The colour of the bundled background picture, which is that colour alone: filled, it costs the
// opening screen no decoding and no picture kept in memory.
const QColor kBackground(247, 247, 249);
const QString kOffline = QStringLiteral("无网络连接，请打开网络！");

struct RowLook {
    V::Row row;
    const char* stem;
    const char* nameKey;  // empty: the name stands as it is
    const char* name;
    const char* icon;
};

const RowLook kRows[] = {
    {V::Weight, "weight", "weight", "", "history_weight.png"},
    {V::BMI, "BMI", "", "BMI", "history_BMI.png"},
    {V::BodyFat, "bodyFat", "bodyfat", "", "history_bodyfat.png"},
    {V::BasalMetabolism, "basalMetabolism", "bmr", "", "history_basalmetabolism.png"},
    {V::SubcutaneousFat, "subcutaneousFat", "subfat", "", "history_subcutaneousfat.png"},
    {V::VisceralFat, "visceralFat", "visfat", "", "history_visceralfat.png"},
    {V::BodyWater, "bodyMoisture", "water", "", "history_bodymoisture.png"},
    {V::BoneMass, "boneMass", "bone", "", "history_bonemass.png"},
    {V::SkeletalMuscle, "skeletalMuscle", "bonemuscle fat", "", "history_skeletalMuscle.png"},
    {V::BodyAge, "bodyAge", "bodyage", "", "history_bodyage.png"},
    {V::WaistHipRatio, "waistHipRatio", "", "腰臀比", "history_waistHipRatio.png"},
    {V::MuscleMass, "muscleMass", "muscle", "", "history_musclemass.png"},
    {V::BodyType, "bodyType", "bodyType", "", "history_bodyType.png"},
    {V::FatFreeWeight, "toFatWeight", "noFatWeight", "", "history_toFatWeight.png"},
    {V::Protein, "protein", "protein", "", "history_protein.png"},
};

QColor themeColour()
{
    return ThemeColor::gloablTextColor();
}

QString themeName()
{
    const QString name = UserDefaults::standard().stringForKey(ThemeTable::storageKey());
    return name.isEmpty() ? ThemeTable::defaultThemeName() : name;
}

QImage tinted(const QString& image, const QColor& colour)
{
    return ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(image), colour);
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

int ageOf(const QStringList& entry)
{
    return CommonHelp::getUserAgeWithBirthday(entry.value(14));
}

} // namespace

HistoryViewController::HistoryViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("HistoryViewController"));
    setTitle(Localizable::text(QStringLiteral("HistoryViewController_title")));
    PageBackground::fill(this);
}

HistoryViewController::~HistoryViewController()
{
    if (m_task)
        m_task->cancel();
}

bool HistoryViewController::isOwnHistory() const
{
    return NumberText::intValue(m_userId)
           == NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
}

QString HistoryViewController::today() const
{
    return CommonHelp::getTodayDateStr().left(10);
}

void HistoryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setNavigationItem();
    addHistoryBackView();
    leftScrollView();
}

void HistoryViewController::setNavigationItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("history_clickTheRefresh.png"), this, [this] { clickTheRefresh(); }));
}

void HistoryViewController::addHistoryBackView()
{
    const int height = ScreenProfile::height() - 64;
    CommonHelp::createViewWithFrame(QRectF(0, 0, 320, height), kBackground, this)->setObjectName(QStringLiteral("background"));
    QWidget* line = CommonHelp::createViewWithFrame(QRectF(93, 0, 4, 600), themeColour(), this);
    line->setObjectName(QStringLiteral("timelineLine"));
    m_rightScrollView = new ScrollView(this);
    m_rightScrollView->setObjectName(QStringLiteral("rightScrollView"));
    m_rightScrollView->setGeometry(100, 0, 220, height);
    m_rightScrollView->setContentSize(QSize(220, 220));
    m_rightScrollView->show();
    m_temporarilyNoDataLabel =
        CommonHelp::createLabelWithFrame(QRectF(50, 120, 150, 60), Localizable::text(QStringLiteral("HistoryViewController_noHistory")),
                                         themeColour(), AppFont::font(30), m_rightScrollView->contentView());
    m_temporarilyNoDataLabel->setObjectName(QStringLiteral("temporarilyNoDataLabel"));
    m_temporarilyNoDataLabel->hide();
}

void HistoryViewController::leftScrollView()
{
    const int height = ScreenProfile::height() - 64;
    m_leftScrollView = new ScrollView(this);
    m_leftScrollView->setObjectName(QStringLiteral("leftScrollView"));
    m_leftScrollView->setGeometry(0, 40, 120, height - 40);
    m_leftScrollView->setContentSize(QSize(120, height - 30));
    m_leftScrollView->setScrollDelegate(this);
    m_leftScrollView->show();
    m_yearLabel = CommonHelp::createLabelWithFrame(QRectF(10, 10, 80, 20),
                                                   CommonHelp::getTodayDateStr().left(4) + QStringLiteral("年"),
                                                   themeColour(), AppFont::font(20), this);
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
}

void HistoryViewController::setOpenerDays(const QVariant& days)
{
    m_datesAsked = true;
    if (days.isValid())
        m_totalArrayDayss = days.toStringList();
    else
        m_totalArrayDayss.reset();
}

QVariant HistoryViewController::openerDays() const
{
    return m_totalArrayDayss ? QVariant(*m_totalArrayDayss) : QVariant();
}

void HistoryViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_userId = NumberText::integer(NumberText::intValue(m_userId));
    if (m_asksForDates && !m_totalArrayDayss && !m_datesAsked && QuenvarClient::isReachable()) {
        m_datesAsked = true;
        showOverlay();
        QPointer<HistoryViewController> self(this);
        m_task = QuenvarClient::sharedClient()->ValidHistoryMeasurement(
            personParams(),
            [self](const QVariant& data, const std::optional<ClientError>& error) {
                if (!self)
                    return;
                self->m_task.reset();
                self->removeOverlay();
                if (!error)
                    self->m_totalArrayDayss = data.toMap().value(QStringLiteral("history_dates_ary")).toStringList();
                self->appear();
            });
        return;
    }
    appear();
}

void HistoryViewController::appear()
{
    const bool useCache =
        !m_type && UserDefaults::standard().boolForKey(QStringLiteral("historyDataHaveDownload") + m_userId);
    if (m_task) {
        m_task->cancel();
        m_task.reset();
    }
    if (!useCache) {
        m_listFilled = false;
        ReData(today(), false);
    } else if (!m_cacheListed) {
        // Listed once per screen life; coming back from the report leaves the screen as it was.
        m_days = HistoryDays::fromCache(HistoryCacheFiles::days(HistoryCacheFiles::keyForUser(m_userId)));
        m_listed = m_days.days();
        m_listFilled = true;
        m_cacheListed = true;
        getValidData(0);
    }
    if (!isOwnHistory()) {
        navigationItem()->setRightBarButtonItem(nullptr);
        if (m_deleteButton)
            m_deleteButton->hide();
        if (m_analysisReportButton)
            m_analysisReportButton->hide();
    }
}

void HistoryViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    if (m_task) {
        auto task = std::move(m_task);
        task->cancel();
    }
    removeOverlay();
}

void HistoryViewController::back()
{
    // The deletions here edited the week series; the longer periods follow from it.
    QuenvarUserDefault::getDataFromWeek();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void HistoryViewController::showOverlay()
{
    removeOverlay();
    m_overlay = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 520), Qt::transparent, this);
    m_overlay->setObjectName(QStringLiteral("historyLoadingOverlay"));
    LoadAnimationView::startOnPage(m_overlay, nullptr, QRectF(130, 180, 60, 60));
    m_overlay->raise();
}

void HistoryViewController::removeOverlay()
{
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
}

void HistoryViewController::failed(const std::optional<ClientError>& error)
{
    if (error && error->domain() == SessionKickedMessage) {
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    // Never the server's own words here.
    CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("badNetWork")));
}

QVariantMap HistoryViewController::personParams() const
{
    return {{QStringLiteral("user_id"), m_userId},
            {QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()}};
}

std::optional<QVariantMap> HistoryViewController::beginRequest(const QString& key, const QString& value)
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("noNetWork")));
        return std::nullopt;
    }
    showOverlay();
    QVariantMap params = personParams();
    params.insert(key, value);
    return params;
}

void HistoryViewController::ReData(const QString& day, bool refresh, const QStringList& appended)
{
    const std::optional<QVariantMap> params = beginRequest(QStringLiteral("current_date"), day);
    if (!params)
        return;
    QPointer<HistoryViewController> self(this);
    if (m_task)
        m_task->cancel();
    m_task = QuenvarClient::sharedClient()->GetHistoryMeasurementNew(
        *params, [self, refresh, appended](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            self->m_task.reset();
            self->removeOverlay();
            // A failed page lists nothing more: the next drag to the end asks again.
            if (error) {
                self->failed(error);
                return;
            }
            if (appended.isEmpty())
                self->pageArrived(data, refresh);
            else
                self->furtherDaysArrived(appended, data);
        });
}

void HistoryViewController::pageArrived(const QVariant& data, bool refresh)
{
    UserDefaults::standard().setBool(true, QStringLiteral("historyDataHaveDownload") + m_userId);
    UserDefaults::standard().synchronize();
    const QStringList pageDays = m_days.mergePage(data.toMap(), refresh);
    if (refresh) {
        m_listed = m_days.days();
        m_layout = HistoryTimelineLayout();
        m_listFilled = true;
    }
    // The first page, or a refresh, opens the first listed day; a page that brought no day keeps
    // the opened one.
    getValidData(pageDays.isEmpty() ? std::max(0, m_layout.opened) : 0);
    writeCache(pageDays, refresh);
}

void HistoryViewController::furtherDaysArrived(const QStringList& appended, const QVariant& reply)
{
    UserDefaults::standard().setBool(true, QStringLiteral("historyDataHaveDownload") + m_userId);
    UserDefaults::standard().synchronize();
    const QStringList pageDays = m_days.mergePage(reply.toMap(), false);
    // A glide still under way ends where it would have in the shorter list: the longer one would
    // let it run on into the new days.
    std::optional<double> glideEnd;
    if (m_leftScrollView->isDecelerating())
        glideEnd = std::min(m_leftScrollView->scroller()->finalPosition().y(), m_leftScrollView->maximumContentOffset().y());
    // Only the rows of the new days are added, as they come near the view; the timeline keeps
    // its place, and the opened day and its selected measurement stay, unless the page brought
    // that day anew.
    m_listed += appended;
    m_layout.dayCount = int(m_listed.size());
    const int opened = m_layout.opened;
    if (opened >= 0 && opened < m_listed.size() && pageDays.contains(m_listed.at(opened))) {
        const int selected = m_layout.selected;
        openDay(opened, false);
        if (selected > 0 && selected < m_entries.size())
            selectEntry(selected);
    } else if (opened < 0 && !m_listed.isEmpty()) {
        openDay(0, false);
    } else {
        relayTimeline();
    }
    if (glideEnd) {
        const double maximum = m_leftScrollView->maximumContentOffset().y();
        m_leftScrollView->scroller()->scrollTo(QPointF(0, m_layout.restingOffset(*glideEnd, maximum)), 250);
    }
    writeCache(pageDays, false);
}

void HistoryViewController::writeCache(const QStringList& pageDays, bool refresh)
{
    // The page's months are replaced at once and kept by the flush thread: a drag waits for no
    // disk.
    const AtomicFile::KeptOffThisThread keptOffThisThread;
    const QString key = HistoryCacheFiles::keyForUser(m_userId);
    if (refresh) {
        HistoryCacheFiles::setDays(m_days.toCache(), key);
        return;
    }
    QVariantMap changes;
    for (const QString& day : pageDays)
        changes.insert(day, m_days.toCache().value(day));
    HistoryCacheFiles::changeDays(changes, key);
}

void HistoryViewController::getValidData(int selectRow)
{
    m_totalDays = m_totalArrayDayss.value_or(QStringList());
    if (QuenvarClient::isReachable()) {
        if (!m_listFilled) {
            m_listFilled = true;
            m_listed = HistoryListing::firstPage(m_totalDays);
        }
        if (m_listed.isEmpty()) {
            addHistoryData(-1);
            showNoData();
            return;
        }
        addHistoryData(selectRow);
        return;
    }
    if (m_listed.isEmpty()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("noNetWork")));
        return;
    }
    addHistoryData(0);
}

void HistoryViewController::showNoData()
{
    m_deleteID.clear();
    m_deleteTime.clear();
    m_temporarilyNoDataLabel->show();
    for (QWidget* w : {static_cast<QWidget*>(m_deleteButton), static_cast<QWidget*>(m_analysisReportButton),
                       static_cast<QWidget*>(m_timeLabel), static_cast<QWidget*>(m_testTimeLabel)}) {
        if (w)
            w->hide();
    }
    for (Row& row : m_rows) {
        if (row.icon) {
            row.icon->hide();
            row.name->hide();
            row.value->hide();
        }
    }
}

void HistoryViewController::addHistoryData(int selectRow)
{
    releaseAllRows();
    qDeleteAll(m_entryButtons);
    m_entryButtons.clear();
    m_entries.clear();
    m_layout = HistoryTimelineLayout();
    m_layout.dayCount = int(m_listed.size());
    const QImage point = tinted(QStringLiteral("history_defaultpoint.png"), themeColour());
    // Rows kept from before show the new colour too.
    if (point != m_dayPointImage) {
        m_dayPointImage = point;
        for (const DayRow& spare : std::as_const(m_spareDayRows))
            spare.point->setImage(m_dayPointImage);
    }
    relayTimeline();
    if (selectRow >= 0 && !m_listed.isEmpty())
        selectDay(std::clamp(selectRow, 0, int(m_listed.size()) - 1));
}

Button* HistoryViewController::dayButton(int row)
{
    if (row < 0 || row >= m_listed.size())
        return nullptr;
    return makeDayRow(row).point;
}

HistoryViewController::DayRow& HistoryViewController::makeDayRow(int row)
{
    const auto made = m_dayRows.find(row);
    if (made != m_dayRows.end())
        return made->second;
    // Rows are made as they come near the view and handed on to the next ones as they go far out
    // of it: years of days would otherwise be thousands of widgets.
    DayRow shown;
    if (!m_spareDayRows.isEmpty()) {
        shown = m_spareDayRows.takeLast();
    } else {
        QWidget* content = m_leftScrollView->contentView();
        Button* point = CommonHelp::createButtonWithFrameAndImageName(QRectF(), QString(), {}, this, content);
        // The row a point stands for changes as it is handed on: its tag says which.
        connect(point, &Button::clicked, this, [this, point] { selectDay(point->tag() - 10001); });
        point->setImage(m_dayPointImage);
        shown.point = point;
        shown.date = CommonHelp::createLabelWithFrame(QRectF(), QString(), themeColour(), AppFont::font(20), content);
        shown.date->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString day = m_listed.at(row);
    shown.point->setTag(10001 + row);
    shown.point->setObjectName(QStringLiteral("day_%1").arg(day));
    shown.point->setGeometry(m_layout.dayPoint(row).toRect());
    shown.point->setVisible(row != m_layout.opened);
    const QStringList parts = day.split(QLatin1Char('-'));
    shown.date->setText(parts.value(1) + QLatin1Char('.') + parts.value(2));
    shown.date->setGeometry(m_layout.dateLabel(row).toRect());
    shown.date->show();
    shown.date->raise();
    return m_dayRows.emplace(row, shown).first->second;
}

void HistoryViewController::releaseRowsFarFrom(double top, double bottom)
{
    for (auto row = m_dayRows.begin(); row != m_dayRows.end();) {
        const QRectF frame = m_layout.dayPoint(row->first);
        if (frame.bottom() >= top && frame.top() <= bottom) {
            ++row;
            continue;
        }
        row->second.point->hide();
        row->second.date->hide();
        m_spareDayRows.append(row->second);
        row = m_dayRows.erase(row);
    }
}

void HistoryViewController::releaseAllRows()
{
    for (auto& [i, row] : m_dayRows) {
        row.point->hide();
        row.date->hide();
        m_spareDayRows.append(row);
    }
    m_dayRows.clear();
}

void HistoryViewController::makeRowsNearView()
{
    if (m_listed.isEmpty())
        return;
    const double offset = m_leftScrollView->contentOffset().y();
    const double height = m_leftScrollView->height();
    const double top = offset - height;
    const double bottom = offset + 2.0 * height;
    // Rows stand in order, 40 apart, with the opened day's points between them.
    const int extra = m_layout.opened >= 0 ? m_layout.entries : 0;
    const int first = std::max(0, int(top / 40.0) - extra - 1);
    for (int row = first; row < m_listed.size(); ++row) {
        const QRectF frame = m_layout.dayPoint(row);
        if (frame.top() > bottom)
            break;
        if (frame.bottom() >= top)
            makeDayRow(row);
    }
    // A wider reach for handing rows on than for making them: a row going to and fro at the edge
    // is neither given up nor made each time.
    releaseRowsFarFrom(offset - 2.0 * height, offset + 3.0 * height);
}

void HistoryViewController::selectDay(int row)
{
    openDay(row, true);
}

void HistoryViewController::openDay(int row, bool scroll)
{
    if (row < 0 || row >= m_listed.size())
        return;
    const QString day = m_listed.at(row);
    if (!m_days.isEmpty() && !m_days.contains(day) && !QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("noNetWork")));
        return;
    }
    qDeleteAll(m_entryButtons);
    m_entryButtons.clear();
    m_entries = m_days.entries(day);
    m_layout.opened = row;
    m_layout.selected = 0;
    m_layout.entries = m_entries.isEmpty() ? 1 : int(m_entries.size());
    QWidget* content = m_leftScrollView->contentView();
    for (int j = 0; j < m_layout.entries; ++j) {
        Button* point = CommonHelp::createButtonWithFrameAndImageName(
            m_layout.entryPoint(j), QString(), [this, j] { selectEntry(j); }, this, content);
        point->setObjectName(QStringLiteral("entry_%1").arg(j));
        m_entryButtons.append(point);
    }
    if (scroll)
        m_leftScrollView->setContentOffset(QPointF(0, 40.0 * row));
    if (!m_entries.isEmpty()) {
        if (!m_panelBuilt)
            addTheHistoricalUI();
        showEntry(0);
    } else {
        // Nothing of another day may stay on show, nor be deleted from here.
        showNoData();
    }
    relayTimeline();
}

void HistoryViewController::selectEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_layout.selected = index;
    showEntry(index);
    relayTimeline();
    m_rightScrollView->setContentOffset(QPointF(0, 0));
}

void HistoryViewController::relayTimeline()
{
    const QString theme = themeName();
    for (auto& [i, row] : m_dayRows) {
        row.point->setGeometry(m_layout.dayPoint(i).toRect());
        // The opened day's own point is replaced by its measurement points.
        row.point->setVisible(i != m_layout.opened);
        row.date->setGeometry(m_layout.dateLabel(i).toRect());
        row.date->raise();
    }
    const QStringList& selected = m_entries.value(m_layout.selected);
    const bool young = !m_entries.isEmpty() && HistoryPointLook::isYoung(selected, ageOf(selected));
    for (int j = 0; j < m_entryButtons.size(); ++j) {
        Button* point = m_entryButtons.at(j);
        point->setGeometry(m_layout.entryPoint(j).toRect());
        const QStringList entry = m_entries.value(j);
        if (j == m_layout.selected) {
            point->setImage(ImageLibrary::imageNamed(
                m_entries.isEmpty() ? QStringLiteral("history_selectedpoint_") + theme
                                    : HistoryPointLook::selectedImage(entry, ageOf(entry), theme)));
            continue;
        }
        const QString image = j == 0 ? QStringLiteral("history_defaultpoint.png") : QStringLiteral("history_expandpoint.png");
        const QColor colour = HistoryPointLook::pointTint(entry, ageOf(entry), young) == HistoryPointLook::Tint::Theme
                                  ? themeColour()
                                  : HistoryPointLook::warningColour(theme);
        point->setImage(tinted(image, colour));
    }
    m_leftScrollView->setContentSize(QSize(120, int(m_layout.contentHeight(ScreenProfile::height()))));
    makeRowsNearView();
    showYearInView();
}

void HistoryViewController::addTheHistoricalUI()
{
    m_panelBuilt = true;
    m_meet = ScreenProfile::isFourInch() ? 0 : 6;
    const double pitch = 40 - m_meet;
    QWidget* panel = m_rightScrollView->contentView();
    const double head = 30 - m_meet;
    m_analysisReportButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(130, head, 35, 35), QStringLiteral("history_checkAnalysisReportNew.png"), [this] { checkAnalysisReport(); },
        this, panel);
    m_analysisReportButton->setObjectName(QStringLiteral("analysisReportButton"));
    m_deleteButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(172, head, 35, 35), QStringLiteral("history_deleteNew.png"), [this] { confirmDelete(); }, this, panel);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_testTimeLabel = CommonHelp::createLabelWithFrame(QRectF(20, head, 150, 30),
                                                       Localizable::text(QStringLiteral("HistoryViewController_measurementTime")),
                                                       themeColour(), AppFont::font(15), panel);
    m_timeLabel = CommonHelp::createLabelWithFrame(QRectF(60, head, 150, 30), QStringLiteral("00:00:00"), themeColour(),
                                                   AppFont::font(15), panel);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    // Labels take no touches: the buttons under the wide time line stay tappable.
    m_testTimeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const RowLook& look : kRows) {
        Row& row = m_rows[look.row];
        const QString stem = QLatin1String(look.stem);
        row.iconName = QLatin1String(look.icon);
        row.icon = CommonHelp::createImageViewWithFrame(QRectF(20, 0, 20, 20), QLatin1String(look.icon), panel);
        row.iconColour = themeColour();
        row.icon->setImage(ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(QLatin1String(look.icon)), row.iconColour));
        row.icon->setObjectName(stem + QStringLiteral("View"));
        const QString name = *look.nameKey ? Localizable::text(QLatin1String(look.nameKey)) : QString::fromUtf8(look.name);
        row.name = CommonHelp::createLabelWithFrame(QRectF(50, 0, 90, 20), name, Qt::black, AppFont::font(14), panel);
        row.name->setObjectName(stem + QStringLiteral("Label"));
        row.value = CommonHelp::createLabelWithFrame(QRectF(140, 0, 90, 20), QString(), Qt::black, AppFont::font(14), panel);
        row.value->setObjectName(stem + QStringLiteral("Title"));
    }
    m_rows[V::WaistHipRatio].value->setText(QStringLiteral("0.95"));
    Q_UNUSED(pitch);
    if (!isOwnHistory()) {
        m_deleteButton->hide();
        m_analysisReportButton->hide();
    }
}

void HistoryViewController::showEntry(int index)
{
    const QStringList entry = m_entries.value(index);
    if (entry.isEmpty())
        return;
    m_temporarilyNoDataLabel->hide();
    m_deleteButton->setVisible(isOwnHistory());
    m_analysisReportButton->setVisible(isOwnHistory());
    m_timeLabel->show();
    m_testTimeLabel->show();
    m_deleteID = entry.value(0);
    m_deleteTime = entry.value(1);
    m_timeLabel->setText(entry.value(1).mid(11));
    const int age = ageOf(entry);
    const V values = V::judge(entry, age);
    auto colourOf = [](V::Level level, const QColor& was) {
        switch (level) {
        case V::Level::Standard:
            return kStandardGreen;
        case V::Level::Warning:
            return kWarningRed;
        case V::Level::Dim:
            return kDimGrey;
        case V::Level::Keep:
            break;
        }
        return was;
    };
    for (int r = 0; r < V::RowCount; ++r) {
        Row& row = m_rows[r];
        const V::RowShow& show = values.row(V::Row(r));
        row.value->setText(show.text);
        setTextColour(row.value, colourOf(show.level, row.value->palette().color(QPalette::WindowText)));
    }
    // Rows of the scale that took the measurement, top to bottom; the others out of sight.
    const double pitch = 40 - m_meet;
    const QList<V::Row> shown = HistoryRowLayout::rowsForScaleType(NumberText::intValue(entry.value(12)));
    for (int r = 0; r < V::RowCount; ++r) {
        if (r == V::WaistHipRatio)
            continue;
        const int n = int(shown.indexOf(V::Row(r)));
        Row& row = m_rows[r];
        const bool visible = n >= 0;
        const double y = visible ? HistoryRowLayout::rowY(n + 1, m_meet) : 0;
        row.icon->setGeometry(20, int(y), 20, 20);
        row.name->setGeometry(50, int(y), 90, 20);
        row.value->setGeometry(140, int(y), 90, 20);
        for (QWidget* w : {static_cast<QWidget*>(row.icon), static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.value)})
            w->setVisible(visible);
        shadeForAge(row, HistoryRowLayout::ageAction(V::Row(r), values.band()));
    }
    // The waist-hip row hangs one pitch under body age.
    Row& waist = m_rows[V::WaistHipRatio];
    const QRect bodyAge = m_rows[V::BodyAge].icon->geometry();
    waist.icon->setGeometry(bodyAge.x(), bodyAge.y() + int(pitch), 20, 20);
    waist.name->setGeometry(bodyAge.x() + 30, bodyAge.y() + int(pitch), 90, 20);
    waist.value->setGeometry(bodyAge.x() + 120, bodyAge.y() + int(pitch), 90, 20);
    const bool waistShown = values.waistHipShown() && m_rows[V::BodyAge].icon->isVisible();
    for (QWidget* w : {static_cast<QWidget*>(waist.icon), static_cast<QWidget*>(waist.name), static_cast<QWidget*>(waist.value)})
        w->setVisible(waistShown);
    m_rightScrollView->setContentSize(
        QSize(220, int(HistoryRowLayout::contentHeight(NumberText::intValue(entry.value(12)), ScreenProfile::isFourInch()))));
}

void HistoryViewController::shadeForAge(Row& row, HistoryRowLayout::AgeAction action)
{
    if (action == HistoryRowLayout::AgeAction::Nothing)
        return;
    const bool dim = action == HistoryRowLayout::AgeAction::Dim;
    // A row not judged at this age shows no value at all, only its grey name and icon.
    setTextColour(row.name, dim ? kDimGrey : QColor(Qt::black));
    if (dim) {
        row.value->setText(QStringLiteral("--"));
        setTextColour(row.value, kDimGrey);
    }
    const QColor colour = dim ? kDimGrey : themeColour();
    if (colour == row.iconColour)
        return;
    row.iconColour = colour;
    row.icon->setImage(ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(row.iconName), colour));
}

void HistoryViewController::scrollViewWillEndDragging(ScrollView* scrollView, const QPointF&, QPointF* targetContentOffset)
{
    if (scrollView != m_leftScrollView)
        return;
    targetContentOffset->setY(m_layout.restingOffset(targetContentOffset->y(), scrollView->maximumContentOffset().y()));
}

void HistoryViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool)
{
    if (scrollView != m_leftScrollView)
        return;
    const double visibleBottom = scrollView->contentOffset().y() + scrollView->height() - scrollView->contentInset().bottom();
    if (scrollView->contentSize().height() - visibleBottom >= 10)
        return;
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("noNetWork")));
        return;
    }
    // One page at a time: a drag while one is asked for (under its overlay) asks for nothing more.
    if (m_task)
        return;
    // The days join the timeline once their page is in, so that a failed page lists nothing.
    const QStringList more = HistoryListing::nextPage(m_totalDays, m_listed);
    if (more.isEmpty())
        return;
    ReData(more.first(), false, more);
}

void HistoryViewController::clickTheRefresh()
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(kOffline);
        return;
    }
    QPointer<HistoryViewController> self(this);
    auto* alert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("是否重新加载历史数据？"), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int index) {
                                    if (!self || index != 1)
                                        return;
                                    if (!QuenvarClient::isReachable()) {
                                        CommonHelp::alertWithMessage(kOffline);
                                        return;
                                    }
                                    self->ReData(self->today(), true);
                                });
    alert->setObjectName(QStringLiteral("refreshAlertView"));
    alert->show();
}

void HistoryViewController::confirmDelete()
{
    // The day and the measurement are fixed now: what is open when the answer comes may differ.
    const QStringList entry = m_entries.value(m_layout.selected);
    if (entry.isEmpty() || m_deleteID.isEmpty() || m_layout.opened < 0 || m_layout.opened >= m_listed.size())
        return;
    const HistoryDeletion deletion(m_userId, m_listed.at(m_layout.opened), entry);
    QPointer<HistoryViewController> self(this);
    auto* alert = new AlertView(Localizable::text(QStringLiteral("HistoryViewController_warning")),
                                Localizable::text(QStringLiteral("HistoryViewController_doDelete")),
                                Localizable::text(QStringLiteral("cancel")), {Localizable::text(QStringLiteral("ok"))},
                                [self, deletion](int index) {
                                    if (self && index == 1)
                                        self->theDeleteData(deletion);
                                });
    alert->setObjectName(QStringLiteral("deleteAlertView"));
    alert->show();
}

void HistoryViewController::theDeleteData(const HistoryDeletion& deletion)
{
    if (!deletion.needsServer()) {
        deleteLocally(deletion);
        return;
    }
    const std::optional<QVariantMap> params = beginRequest(QStringLiteral("measurement_id"), deletion.dataId());
    if (!params)
        return;
    // The server's deletion is the phone's too, whether or not the history is still open.
    QuenvarClient::sharedClient()->DeleteHistory(
        *params, ServerChange<HistoryDeletePlan>::completion(
                     this, [deletion](const QVariant&) { return deletion.completeOnPhone(); },
                     [this, deletion](const std::optional<HistoryDeletePlan>& plan, const std::optional<ClientError>& error) {
                         removeOverlay();
                         if (!plan) {
                             failed(error);
                             return;
                         }
                         // The history the screen holds is the cache the deletion has just changed.
                         const int index = deletion.indexIn(m_days.entries(deletion.day()));
                         m_days = HistoryDays::fromCache(HistoryCacheFiles::days(HistoryDeletion::cacheKey(m_userId)));
                         showDeletion(deletion, *plan, index);
                     }));
}

void HistoryViewController::deleteLocally(const HistoryDeletion& deletion)
{
    const int index = deletion.indexIn(m_days.entries(deletion.day()));
    showDeletion(deletion, deletion.completeOnPhone(m_days), index);
}

void HistoryViewController::showDeletion(const HistoryDeletion& deletion, const HistoryDeletePlan& plan, int index)
{
    // The point goes at once; the timeline and the panel follow a moment later.
    if (m_listed.value(m_layout.opened) == deletion.day()) {
        if (Button* point = m_entryButtons.value(index))
            point->hide();
    }
    ++m_listUpdatesDue;
    QTimer::singleShot(500, this, [this, deletion, plan, index] {
        --m_listUpdatesDue;
        deleteTheDelay(deletion, plan, index);
    });
}

void HistoryViewController::deleteTheDelay(const HistoryDeletion& deletion, const HistoryDeletePlan& plan, int deleted)
{
    if (plan.nothing)
        return;
    const QString day = deletion.day();
    const QString openedDay = m_listed.value(m_layout.opened);
    if (plan.dayGoes) {
        const int gone = int(m_listed.indexOf(day));
        m_listed.removeAll(day);
        m_totalDays.removeAll(day);
        if (m_totalArrayDayss)
            m_totalArrayDayss->removeAll(day);
        // The newer neighbour of the day that went opens; a day opened since stays open.
        const bool otherDayOpen = !openedDay.isEmpty() && openedDay != day;
        getValidData(otherDayOpen ? int(m_listed.indexOf(openedDay)) : std::max(0, gone - 1));
        return;
    }
    if (openedDay != day)
        return;
    selectDay(m_layout.opened);
    selectEntry(deleted >= plan.remaining.size() ? deleted - 1 : deleted);
}

void HistoryViewController::checkAnalysisReport()
{
    if (m_listed.isEmpty() || m_entries.isEmpty())
        return;
    const QStringList m = m_entries.value(m_layout.selected);
    const QString refusal = HistoryReportHandOff::refusal(m, ageOf(m));
    if (!refusal.isEmpty()) {
        CommonHelp::alertWithMessage(refusal);
        return;
    }
    const QVariantMap profile = m_userInfo.isEmpty() ? QuenvarUserDefault::GetCurrentUserInfo() : m_userInfo;
    const QString name = PersonNames::shownName(m_userId, profile.value(QStringLiteral("account_name")).toString());
    ViewController* report = Destinations::measurementReport.make(
        HistoryReportHandOff::reportData(m), HistoryReportHandOff::reportUserInfo(m, profile, name, m_userId),
        HistoryReportHandOff::reportScore(m));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(report, true);
    else
        report->deleteLater();
}

void HistoryViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    if (scrollView != m_leftScrollView)
        return;
    makeRowsNearView();
    showYearInView();
}

void HistoryViewController::showYearInView()
{
    const double top = m_leftScrollView->contentOffset().y();
    // Rows stand in order, 40 apart, with the opened day's points between them.
    const int extra = m_layout.opened >= 0 ? m_layout.entries : 0;
    for (int row = std::max(0, int(top / 40.0) - extra - 1); row < m_listed.size(); ++row) {
        // A day counts once any of it is in view: its date or point, and for the opened day its
        // last measurement's point. One that ends at the top edge is out of view, as a timeline
        // at rest leaves the date it would cut in two.
        const QRectF shown = row == m_layout.opened ? m_layout.entryPoint(std::max(0, m_layout.entries - 1))
                                                    : m_layout.dayPoint(row);
        if (shown.bottom() > top) {
            m_yearLabel->setText(m_listed.at(row).left(4) + QStringLiteral("年"));
            return;
        }
    }
}
