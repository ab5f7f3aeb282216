#pragma once

#include "api/ClientError.h"
#include "charts/ChartPageLayout.h"
#include "charts/ChartPaging.h"
#include "charts/ChartPagingStrip.h"
#include "charts/DrawChartViewDelegate.h"
#include "charts/DrawLinkView.h"
#include "charts/DrawPointChartView.h"
#include "charts/rules/DrawChartSingleton.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantList>

#include <memory>
#include <optional>

class Button;
class ImageView;
class LoadAnimationView;
class QLabel;
class RequestTask;
class ScrollView;
class SegmentedControl;

// The trend chart screen: the signed-in user's weight, BMI and body-fat rate as three panels
// under a switch of four periods. Each panel pages through its series window by window, the
// three in step; a tapped point shows its date and value on all three panels. The first visit
// downloads all of the user's measurements for the chart cache; later visits read the cache.
class ChartViewController : public QuenvarBaseViewController,
                            public ChartPagingStripDelegate,
                            public DrawChartViewDelegate
{
    Q_OBJECT
public:
    using Indicator = DrawChartSingleton::Indicator;
    enum Position { First, Second, Third };

    explicit ChartViewController(QWidget* parent = nullptr);
    ~ChartViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The back item: leaves after the clean-up every way of leaving runs.
    void back();

    // The period switch's handler; refused choices put the switch back on the stored period.
    void segmentedControlChanged();
    // Rebuilds one panel's pages for the stored period.
    void addChartViewOn(Indicator indicator);

    // Labels of the page in view.
    void setLeftUpAndRightDownLabel(Indicator indicator, const QVariantList& window, int period);
    void changeWeightDateAndValueLabel(const QVariantMap& point, Button* button, int index) override;
    void changeBMIDateAndValueLabel(const QVariantMap& point, Button* button, int index) override;
    void changeFatRateDateAndValueLabel(const QVariantMap& point, Button* button, int index) override;

    void stripDidScroll(ChartPagingStrip* strip) override;
    void stripWillEndDragging(ChartPagingStrip* strip, double velocityX) override;
    void stripDidEndDecelerating(ChartPagingStrip* strip) override;

    // For tests and pictures.
    ChartPagingStrip* strip(Indicator indicator) const { return m_panels[int(indicator)].strip; }
    DrawPointChartView* page(Indicator indicator, Position position) const;
    DrawLinkView* linkView(Indicator indicator) const { return m_panels[int(indicator)].link; }
    SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QWidget* waitingOverlay() const { return m_overlay; }
    bool isDownloading() const { return bool(m_downloadTask); }

private:
    struct Panel {
        ImageView* backView = nullptr;
        ChartPagingStrip* strip = nullptr;
        QPointer<DrawPointChartView> pages[3];
        QPointer<DrawLinkView> link;
        QLabel* leftUp = nullptr;
        QLabel* rightDown = nullptr;
        QLabel* value = nullptr;
        QLabel* date = nullptr;
        QLabel* max = nullptr;
        QLabel* min = nullptr;
    };

    void setNavigationItem();
    void addBackScrollView();
    void addThreeBackView();
    void addSomeLabelOnBackView();
    void addSegmentedControl();
    void addRefreshing();
    void downloadAllMeasurementForCurrentUser();
    void downloadFinished(const QVariant& data, const std::optional<ClientError>& error);
    // The month, season and year series built again when they miss the week's newest weighing.
    void rebuildPeriodsBehindTheWeek();
    void showRetryAlert();
    void removeOverlay();
    // What every way of leaving does: no later retry alert, no request, no overlay.
    void leaveCleanly();

    void setBoundLabels(Indicator indicator, int period);
    void clearPanel(Panel& panel);
    DrawPointChartView* addPage(Indicator indicator, const QVariantList& window, double x);
    void addLinkView(Indicator indicator, double width);
    void raisePages(Panel& panel);
    void selectPartners(Indicator own, const QVariantMap& point, Button* button, int index);
    void showPages(Position position, int period);
    void selectNewestMeasuredWeightPoint(DrawPointChartView* weightPage);
    void alignStrips(ChartPagingStrip* to);
    void applyStep(const ChartPaging::Step& step, ChartPagingStrip* resting, bool newer, int period);
    void rebuild(const QVector<ChartWindow>& windows, bool newer, int period);
    void handOverFirstPoint(const QVariantList& weightWindow);
    const QVariantList& seriesOf(Indicator indicator, int period) const;

    Panel m_panels[3];
    ScrollView* m_backScrollView = nullptr;
    SegmentedControl* m_segmentedControl = nullptr;
    QPointer<QWidget> m_overlay;
    QPointer<LoadAnimationView> m_activityIndicatorRefresh;
    std::shared_ptr<RequestTask> m_downloadTask;
    // Set on every appearance, dropped when the screen is left: a request that fails later finds
    // no retry alert to show.
    bool m_retryAlertReady = false;
    double m_scrollX = 0;
    bool m_aligning = false;
};
