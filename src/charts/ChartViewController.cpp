#include "charts/ChartViewController.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "api/RequestTask.h"
#include "charts/ChartDateWindows.h"
#include "charts/ChartDownloadReply.h"
#include "charts/ChartLabelTexts.h"
#include "charts/DrawLinkView.h"
#include "charts/DrawPointChartView.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Window.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppContext.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QLabel>

#include <cmath>

namespace {

using Indicator = DrawChartSingleton::Indicator;

constexpr Indicator kIndicators[] = {Indicator::Weight, Indicator::BMI, Indicator::FatRate};
const QString kChoiceKey = QStringLiteral("chartViewChoiceKey");
const QColor kBackground(250, 250, 250);

QString serverIdText(const QVariantMap& user)
{
    return NumberText::integer(NumberText::intValue(user.value(QStringLiteral("serverID"))));
}

QString fieldPrefix(Indicator indicator)
{
    switch (indicator) {
    case Indicator::Weight:
        return QStringLiteral("weight");
    case Indicator::BMI:
        return QStringLiteral("BMI");
    case Indicator::FatRate:
        break;
    }
    return QStringLiteral("fatRate");
}

QString bound(double value)
{
    return NumberText::format("%.1f", value);
}

} // namespace

ChartViewController::ChartViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ChartViewController"));
    setTitle(Localizable::text(QStringLiteral("ChartViewController_title")));
    // The whole set-up and the loading step run here, before the opener pushes the screen.
    loadViewIfNeeded();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
}

ChartViewController::~ChartViewController()
{
    leaveCleanly();
}

void ChartViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setNavigationItem();
    addBackScrollView();
    addThreeBackView();
    if (!QuenvarUserDefault::IsVistorInfo() || QuenvarUserDefault::IsExperienceInfo()) {
        addRefreshing();
        downloadAllMeasurementForCurrentUser();
    }
    if (QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype")).toString() == QLatin1String("3")) {
        m_panels[int(Indicator::BMI)].backView->hide();
        m_panels[int(Indicator::FatRate)].backView->hide();
        m_backScrollView->setScrollEnabled(false);
    }
}

void ChartViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    m_retryAlertReady = true;
}

void ChartViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    // A swipe back or a popped stack leaves as the back item does; nothing is pushed over this
    // screen, so a disappearance is always a departure.
    leaveCleanly();
}

void ChartViewController::setNavigationItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void ChartViewController::back()
{
    leaveCleanly();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ChartViewController::leaveCleanly()
{
    m_retryAlertReady = false;
    if (m_downloadTask) {
        auto task = std::move(m_downloadTask);
        task->cancel();
    }
    removeOverlay();
}

void ChartViewController::removeOverlay()
{
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
}

void ChartViewController::addBackScrollView()
{
    m_backScrollView = new ScrollView(this);
    m_backScrollView->setObjectName(QStringLiteral("backScrollView"));
    m_backScrollView->setGeometry(0, 70, 320, ScreenProfile::height() - 64);
    m_backScrollView->setContentSize(QSize(320, 630));
    m_backScrollView->setAutoFillBackground(true);
    QPalette palette = m_backScrollView->palette();
    palette.setColor(QPalette::Window, kBackground);
    m_backScrollView->setPalette(palette);
}

void ChartViewController::addThreeBackView()
{
    static const char* images[] = {"chart_weightBackView.png", "chart_BMIBackView.png", "chart_fatRateBackView.png"};
    double y = 0;
    for (Indicator indicator : kIndicators) {
        Panel& panel = m_panels[int(indicator)];
        panel.backView = CommonHelp::createImageViewWithFrame(QRectF(10, y, 300, 175), QLatin1String(images[int(indicator)]),
                                                              m_backScrollView->contentView());
        panel.backView->setObjectName(fieldPrefix(indicator) + QStringLiteral("BackView"));
        panel.backView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        y += 175 + 10;
        panel.strip = new ChartPagingStrip(panel.backView);
        panel.strip->setObjectName(fieldPrefix(indicator) + QStringLiteral("ScrollView"));
        panel.strip->setGeometry(-18, 44, 336, 128);
        panel.strip->setContentWidth(336);
        panel.strip->setDelegate(this);
        panel.strip->show();
    }
    addSomeLabelOnBackView();
}

void ChartViewController::addSomeLabelOnBackView()
{
    auto label = [](const QRectF& frame, const QString& text, qreal size, QWidget* on, const QString& name) {
        QLabel* made = CommonHelp::createLabelWithFrame(frame, text, Qt::white, AppFont::font(size), on);
        made->setObjectName(name);
        return made;
    };
    static const char* titles[] = {"体重", "BMI", "脂肪率"};
    auto* model = DrawChartSingleton::sharedDrawChartSingleton();
    for (Indicator indicator : kIndicators) {
        Panel& p = m_panels[int(indicator)];
        const QString prefix = fieldPrefix(indicator);
        label(QRectF(10, 2, indicator == Indicator::FatRate ? 80 : 50, 20), QString::fromUtf8(titles[int(indicator)]), 17,
              p.backView, prefix + QStringLiteral("TitleLabel"));
        if (!p.leftUp)
            p.leftUp = label(QRectF(10, 20, 200, 20), QString(), 13, p.backView, prefix + QStringLiteral("LeftUpLabel"));
        if (!p.rightDown)
            p.rightDown = label(QRectF(255, 145, 40, 30), QString(), 16, p.backView, prefix + QStringLiteral("RightDownLabel"));
    }
    for (Indicator indicator : kIndicators) {
        Panel& p = m_panels[int(indicator)];
        const double x = indicator == Indicator::Weight ? 230 : 235;
        if (!p.value)
            p.value = label(QRectF(x, -2, 80, 30), QString(), 18, p.backView, fieldPrefix(indicator) + QStringLiteral("ValueLabel"));
    }
    for (Indicator indicator : kIndicators) {
        Panel& p = m_panels[int(indicator)];
        if (!p.date)
            p.date = label(QRectF(225, 25, 80, 15), QString(), 12, p.backView, fieldPrefix(indicator) + QStringLiteral("DateLabel"));
    }
    for (Indicator indicator : kIndicators) {
        Panel& p = m_panels[int(indicator)];
        if (!p.max)
            p.max = label(QRectF(260, 45, 40, 15), bound(model->maximum(indicator, DrawChartSingleton::Period::Week)), 12,
                          p.backView, fieldPrefix(indicator) + QStringLiteral("MaxLabel"));
    }
    for (Indicator indicator : kIndicators) {
        Panel& p = m_panels[int(indicator)];
        if (!p.min)
            p.min = label(QRectF(260, 127, 40, 15), bound(model->minimum(indicator, DrawChartSingleton::Period::Week)), 12,
                          p.backView, fieldPrefix(indicator) + QStringLiteral("MinLabel"));
    }
}

void ChartViewController::addSegmentedControl()
{
    if (!m_segmentedControl) {
        m_segmentedControl = new SegmentedControl(
            {Localizable::text(QStringLiteral("ChartViewController_week")), Localizable::text(QStringLiteral("ChartViewController_month")),
             Localizable::text(QStringLiteral("ChartViewController_season")), Localizable::text(QStringLiteral("ChartViewController_year"))},
            this);
        m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
        m_segmentedControl->setGeometry((320 - 286) / 2, 20, 286, 30);
        m_segmentedControl->setTintColor(ThemeColor::gloablTextColor());
        m_segmentedControl->setFont(AppFont::font(17));
        connect(m_segmentedControl, &SegmentedControl::valueChanged, this, [this](int) { segmentedControlChanged(); });
        m_segmentedControl->show();
    }
    m_segmentedControl->setSelectedSegmentIndex(0);
    segmentedControlChanged();
}

void ChartViewController::segmentedControlChanged()
{
    const int i = m_segmentedControl->selectedSegmentIndex();
    auto refuse = [this](const QString& key) {
        m_segmentedControl->setSelectedSegmentIndex(DrawChartSingleton::chosenPeriod());
        CommonHelp::alertWithMessage(Localizable::text(key));
    };
    if (i != 0) {
        const QString doneKey = QStringLiteral("chartDataProcessDone") + serverIdText(QuenvarUserDefault::GetCurrentUser());
        if (!UserDefaults::standard().boolForKey(doneKey)) {
            refuse(QStringLiteral("ChartViewController_wattingData"));
            return;
        }
    }
    auto* model = DrawChartSingleton::sharedDrawChartSingleton();
    auto monthsOf = [](const QVariantList& series, auto count) {
        const QString first = series.isEmpty() ? QString() : series.first().toMap().value(QStringLiteral("date")).toString();
        const QString last = series.isEmpty() ? QString() : series.last().toMap().value(QStringLiteral("date")).toString();
        return count(first, last);
    };
    switch (i) {
    case 0:
        break;
    case 1:
        if (QuenvarUserDefault::GetWeightDataDownloaded_month().isEmpty()) {
            QuenvarUserDefault::getDataFromWeek();
            refuse(QStringLiteral("ChartViewController_wattingData"));
            return;
        }
        break;
    case 2:
        if (monthsOf(model->weightQuarterArray(), ChartDateWindows::getViewCountsWithFirstDate) < 3) {
            refuse(QStringLiteral("ChartViewController_needMoreData"));
            return;
        }
        break;
    case 3:
        if (monthsOf(model->weightYearArray(), ChartDateWindows::getMonthsWithFirstDate) < 6) {
            refuse(QStringLiteral("ChartViewController_needMoreData"));
            return;
        }
        break;
    default:
        return;
    }
    UserDefaults::standard().setObject(NumberText::integer(i), kChoiceKey);
    UserDefaults::standard().synchronize();
    for (Indicator indicator : kIndicators) {
        Panel& p = m_panels[int(indicator)];
        p.date->clear();
        p.value->clear();
        p.leftUp->clear();
        p.rightDown->clear();
        setBoundLabels(indicator, i);
        addChartViewOn(indicator);
    }
}

void ChartViewController::setBoundLabels(Indicator indicator, int period)
{
    auto* model = DrawChartSingleton::sharedDrawChartSingleton();
    const auto p = DrawChartSingleton::Period(period);
    m_panels[int(indicator)].max->setText(bound(model->maximum(indicator, p)));
    m_panels[int(indicator)].min->setText(bound(model->minimum(indicator, p)));
}

const QVariantList& ChartViewController::seriesOf(Indicator indicator, int period) const
{
    static const QVariantList none;
    if (period < 0 || period > 3)
        return none;
    return DrawChartSingleton::sharedDrawChartSingleton()->series(indicator, DrawChartSingleton::Period(period));
}

DrawPointChartView* ChartViewController::page(Indicator indicator, Position position) const
{
    return m_panels[int(indicator)].pages[position];
}

void ChartViewController::clearPanel(Panel& panel)
{
    for (auto& page : panel.pages) {
        if (page)
            page->deleteLater();
        if (page)
            page->hide();
        page = nullptr;
    }
    if (panel.link) {
        panel.link->hide();
        panel.link->deleteLater();
    }
    panel.link = nullptr;
}

DrawPointChartView* ChartViewController::addPage(Indicator indicator, const QVariantList& window, double x)
{
    Panel& panel = m_panels[int(indicator)];
    auto* view = new DrawPointChartView(indicator, QRectF(x, 0, ChartPageLayout::kPageWidth, ChartPageLayout::kPageHeight),
                                        panel.strip->contentView());
    view->setDelegate(this);
    view->setDataSource(window);
    view->show();
    return view;
}

void ChartViewController::addLinkView(Indicator indicator, double width)
{
    Panel& panel = m_panels[int(indicator)];
    QVector<QVariantList> sources{panel.pages[Second]->dataSource(), panel.pages[First]->dataSource()};
    if (panel.pages[Third])
        sources.append(panel.pages[Third]->dataSource());
    panel.link = new DrawLinkView(indicator, QRectF(ChartPageLayout::kMargin, 0, width, ChartPageLayout::kPageHeight),
                                  panel.strip->contentView());
    panel.link->setObjectName(fieldPrefix(indicator) + QStringLiteral("LinkViewLeft"));
    panel.link->setDataSource(sources);
    panel.link->show();
    raisePages(panel);
}

void ChartViewController::raisePages(Panel& panel)
{
    for (const auto& page : panel.pages) {
        if (page)
            page->raise();
    }
}

void ChartViewController::addChartViewOn(Indicator indicator)
{
    Panel& panel = m_panels[int(indicator)];
    clearPanel(panel);
    const int period = DrawChartSingleton::chosenPeriod();
    const QVariantList& series = seriesOf(indicator, period);
    const ChartPageLayout layout = ChartPageLayout::forSeries(series, period);
    for (int position = 0; position < layout.pages.size(); ++position) {
        panel.pages[position] = addPage(indicator, ChartPageLayout::cut(series, layout.pages.at(position)), layout.pageX(position));
        if (position == First)
            setLeftUpAndRightDownLabel(indicator, panel.pages[First]->dataSource(), period);
    }
    if (layout.hasLinkView())
        addLinkView(indicator, layout.linkViewWidth());
    panel.strip->setDelegate(nullptr);
    panel.strip->setContentWidth(layout.contentWidth());
    // A single page sits at 0 whatever the strip showed before.
    panel.strip->setContentOffsetX(layout.restingOffset());
    // A single page reports no scrolling: it neither pages nor moves the other panels.
    panel.strip->setDelegate(layout.pages.size() >= 2 ? this : nullptr);

    if (indicator == Indicator::FatRate) {
        if (DrawPointChartView* weightFirst = page(Indicator::Weight, First))
            handOverFirstPoint(weightFirst->dataSource());
    }
}

void ChartViewController::handOverFirstPoint(const QVariantList& weightWindow)
{
    const int i = ChartPaging::newestMeasuredIndex(weightWindow);
    if (i >= 0)
        AppContext::setChartViewFirstPointDic(weightWindow.at(i).toMap());
}

void ChartViewController::setLeftUpAndRightDownLabel(Indicator indicator, const QVariantList& window, int period)
{
    Panel& panel = m_panels[int(indicator)];
    if (window.isEmpty())
        return;
    panel.leftUp->setText(ChartLabelTexts::leftUpText(window, period));
    const ChartLabelTexts::RightDown rightDown = ChartLabelTexts::rightDown(window, period);
    if (rightDown.changes) {
        panel.rightDown->setGeometry(rightDown.frame.toRect());
        panel.rightDown->setText(rightDown.text);
    }
}

void ChartViewController::changeWeightDateAndValueLabel(const QVariantMap& point, Button* button, int index)
{
    Panel& panel = m_panels[int(Indicator::Weight)];
    raisePages(panel);
    // Paging selects a point of its own; a tapped page has done so already.
    if (auto* own = qobject_cast<DrawPointChartView*>(button->parentWidget())) {
        if (own->currentButton() && own->currentButton() != button)
            own->currentButton()->setSelectedState(false);
        button->setSelectedState(true);
        own->setCurrentButton(button);
    }
    selectPartners(Indicator::Weight, point, button, index);
}

void ChartViewController::changeBMIDateAndValueLabel(const QVariantMap& point, Button* button, int index)
{
    raisePages(m_panels[int(Indicator::BMI)]);
    selectPartners(Indicator::BMI, point, button, index);
}

void ChartViewController::changeFatRateDateAndValueLabel(const QVariantMap& point, Button* button, int index)
{
    raisePages(m_panels[int(Indicator::FatRate)]);
    selectPartners(Indicator::FatRate, point, button, index);
}

void ChartViewController::selectPartners(Indicator own, const QVariantMap& point, Button* button, int index)
{
    Panel& panel = m_panels[int(own)];
    panel.value->setText(ChartLabelTexts::valueText(own, point));
    panel.date->setText(point.value(QStringLiteral("date")).toString());
    int position = -1;
    for (Position p : {Second, First, Third}) {
        if (panel.pages[p] && button->parentWidget() == panel.pages[p]) {
            position = p;
            break;
        }
    }
    if (position < 0)
        return;
    const double x = QRectF(button->geometry()).center().x();
    for (Indicator partner : kIndicators) {
        if (partner == own)
            continue;
        Panel& other = m_panels[int(partner)];
        raisePages(other);
        DrawPointChartView* page = other.pages[position];
        if (!page)
            continue;
        // A partner page that has not been laid out yet has no buttons to select.
        page->layOut();
        for (Button* candidate : page->pointButtons()) {
            if (std::fabs(float(QRectF(candidate->geometry()).center().x() - x)) >= 1.0f)
                continue;
            if (page->currentButton())
                page->currentButton()->setSelectedState(false);
            candidate->setSelectedState(true);
            page->setCurrentButton(candidate);
            const QVariantMap entry = page->dataSource().value(index).toMap();
            other.value->setText(ChartLabelTexts::valueText(partner, entry));
            other.date->setText(entry.value(QStringLiteral("date")).toString());
        }
    }
}

void ChartViewController::stripDidScroll(ChartPagingStrip* strip)
{
    if (m_aligning)
        return;
    alignStrips(strip);
}

void ChartViewController::alignStrips(ChartPagingStrip* to)
{
    m_aligning = true;
    for (const Panel& panel : m_panels) {
        if (panel.strip != to)
            panel.strip->setContentOffsetX(to->contentOffsetX());
    }
    m_aligning = false;
}

void ChartViewController::stripWillEndDragging(ChartPagingStrip*, double velocityX)
{
    m_scrollX = velocityX;
}

void ChartViewController::stripDidEndDecelerating(ChartPagingStrip* strip)
{
    const int period = DrawChartSingleton::chosenPeriod();
    const QVariantList& weights = seriesOf(Indicator::Weight, period);
    const int slotTotal = ChartPageLayout::slotCount(weights, period);
    using ChartPaging::RestAction;
    switch (ChartPaging::restAction(strip->contentWidth(), strip->contentOffsetX(), slotTotal, m_scrollX)) {
    case RestAction::ShowFirst:
        showPages(First, period);
        break;
    case RestAction::ShowSecond:
        showPages(Second, period);
        break;
    case RestAction::ShowThird:
        showPages(Third, period);
        break;
    case RestAction::ShowSecondAndAlign:
        showPages(Second, period);
        alignStrips(strip);
        break;
    case RestAction::StepNewer:
        if (DrawPointChartView* middle = page(Indicator::Weight, Second))
            applyStep(ChartPaging::stepNewer(ChartPaging::newerIndex(period, middle->dataSource(), weights)), strip, true, period);
        break;
    case RestAction::StepOlder:
        if (DrawPointChartView* middle = page(Indicator::Weight, Second))
            applyStep(ChartPaging::stepOlder(ChartPaging::olderCount(period, middle->dataSource(), weights), int(weights.size())),
                      strip, false, period);
        break;
    case RestAction::Nothing:
        break;
    }
    m_scrollX = 0;
}

void ChartViewController::showPages(Position position, int period)
{
    for (Indicator indicator : kIndicators) {
        if (DrawPointChartView* shown = page(indicator, position))
            setLeftUpAndRightDownLabel(indicator, shown->dataSource(), period);
    }
    selectNewestMeasuredWeightPoint(page(Indicator::Weight, position));
}

void ChartViewController::selectNewestMeasuredWeightPoint(DrawPointChartView* weightPage)
{
    if (!weightPage)
        return;
    const int i = ChartPaging::newestMeasuredIndex(weightPage->dataSource());
    if (i < 0)
        return;
    const QList<Button*> buttons = weightPage->pointButtons();
    if (buttons.isEmpty())
        return;
    changeWeightDateAndValueLabel(weightPage->dataSource().at(i).toMap(), buttons.first(), i);
}

void ChartViewController::applyStep(const ChartPaging::Step& step, ChartPagingStrip* resting, bool newer, int period)
{
    if (step.windows.isEmpty()) {
        if (step.show == ChartPaging::RestAction::Nothing)
            return;
        showPages(step.show == ChartPaging::RestAction::ShowFirst ? First : Third, period);
        resting->setContentOffsetX(step.restOffset);
        alignStrips(resting);
        return;
    }
    rebuild(step.windows, newer, period);
    resting->setContentOffsetX(step.restOffset);
    alignStrips(resting);
    handOverFirstPoint(page(Indicator::Weight, Second)->dataSource());
}

void ChartViewController::rebuild(const QVector<ChartWindow>& windows, bool newer, int period)
{
    for (Panel& panel : m_panels)
        clearPanel(panel);
    for (Indicator indicator : kIndicators) {
        Panel& panel = m_panels[int(indicator)];
        const QVariantList& series = seriesOf(indicator, period);
        const double xs[] = {700, 364, 28};
        for (int position = First; position <= Third; ++position) {
            panel.pages[position] = addPage(indicator, ChartPageLayout::cut(series, windows.at(position)), xs[position]);
            if (position == Second)
                setLeftUpAndRightDownLabel(indicator, panel.pages[Second]->dataSource(), period);
        }
        if (newer && indicator == Indicator::Weight) {
            m_aligning = true;
            panel.strip->setContentOffsetX(336);
            m_aligning = false;
        }
        addLinkView(indicator, 952);
    }
}

void ChartViewController::addRefreshing()
{
    const QRectF frame(0, 64, 320, ScreenProfile::isFourInch() ? 568 : 480);
    m_overlay = CommonHelp::createViewWithFrame(frame, Qt::transparent, Window::keyWindow());
    m_overlay->setObjectName(QStringLiteral("chartWaitingOverlay"));
}

void ChartViewController::downloadAllMeasurementForCurrentUser()
{
    const QString markerKey = QStringLiteral("Default_HaveAllMeasurement") + serverIdText(QuenvarUserDefault::GetCurrentUserInfo());
    if (UserDefaults::standard().boolForKey(markerKey)) {
        ChartCacheLoad::loadModelFromCache();
        rebuildPeriodsBehindTheWeek();
        if (m_activityIndicatorRefresh)
            m_activityIndicatorRefresh->stopAnimating();
        removeOverlay();
        addSegmentedControl();
        return;
    }
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("noNetWork")));
        return;
    }
    const QVariantMap user = QuenvarUserDefault::GetCurrentUser();
    const QVariantMap params{{QStringLiteral("serverID"), user.value(QStringLiteral("serverID"))},
                             {QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()},
                             {QStringLiteral("local_updated_at"), QStringLiteral("0")}};
    if (m_overlay)
        m_activityIndicatorRefresh =
            LoadAnimationView::startOnPage(m_overlay, m_activityIndicatorRefresh, QRectF(135, 205, 50, 50));
    QPointer<ChartViewController> self(this);
    m_downloadTask = QuenvarClient::sharedClient()->GetMeasurement(
        params, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (self)
                self->downloadFinished(data, error);
        });
}

void ChartViewController::rebuildPeriodsBehindTheWeek()
{
    // The series as just loaded from the cache.
    const auto* model = DrawChartSingleton::sharedDrawChartSingleton();
    const QVariantList& week = model->weightWeekArray();
    if (!ChartPeriodRebuild::lagsBehindWeek(week, model->weightMonthArray())
        && !ChartPeriodRebuild::lagsBehindWeek(week, model->weightQuarterArray())
        && !ChartPeriodRebuild::lagsBehindWeek(week, model->weightYearArray()))
        return;
    // A weighing puts its point into the week series alone: the longer periods follow from it
    // here, when the chart is looked at, and a period on show then shows them. So a weighing costs
    // no rebuild, and a run that ended before one finished leaves nothing behind.
    QPointer<ChartViewController> self(this);
    QuenvarUserDefault::getDataFromWeek().then(this, [self] {
        if (self && self->m_segmentedControl && self->m_segmentedControl->selectedSegmentIndex() != 0)
            self->segmentedControlChanged();
    });
}

void ChartViewController::downloadFinished(const QVariant& data, const std::optional<ClientError>& error)
{
    m_downloadTask.reset();
    if (m_activityIndicatorRefresh)
        m_activityIndicatorRefresh->stopAnimating();
    removeOverlay();
    if (error || !data.isValid()) {
        if (error && error->domain() == SessionKickedMessage) {
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        showRetryAlert();
        return;
    }
    const ChartDownloadReply reply = ChartDownloadReply::parse(data);
    if (reply.outcome == ChartDownloadReply::Outcome::NoRecords)
        return;
    namespace U = QuenvarUserDefault;
    U::SaveMeasurementForDownload_year(std::nullopt, 1);
    U::SaveMeasurementForDownload_season(std::nullopt, 1);
    U::SaveMeasurementForDownload_month(std::nullopt, 1);
    U::SaveMeasurementForDownload_week(std::nullopt, 1);
    if (reply.outcome == ChartDownloadReply::Outcome::CountMismatch) {
        showRetryAlert();
        return;
    }
    U::SaveMeasurementForDownload_week(reply.records, int(reply.records.size()));
    U::getDataFromWeek();
    UserDefaults::standard().setBool(true, QStringLiteral("Default_HaveAllMeasurement") + serverIdText(U::GetCurrentUserInfo()));
    UserDefaults::standard().synchronize();
    ChartCacheLoad::loadModelFromCache();
    addSegmentedControl();
}

void ChartViewController::showRetryAlert()
{
    if (!m_retryAlertReady)
        return;
    QPointer<ChartViewController> self(this);
    auto* alert = new AlertView(Localizable::text(QStringLiteral("warm_alert")),
                                Localizable::text(QStringLiteral("ChartViewController_missData")),
                                Localizable::text(QStringLiteral("ok")), {Localizable::text(QStringLiteral("cancel"))},
                                [self](int index) {
                                    if (self && index == 0)
                                        self->downloadAllMeasurementForCurrentUser();
                                });
    alert->setObjectName(QStringLiteral("retryDownloadAlertView"));
    alert->show();
}
