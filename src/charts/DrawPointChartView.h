#pragma once

#include "charts/ChartPointIndex.h"
#include "charts/rules/DrawChartSingleton.h"
#include "platform/kit/Button.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

class DrawChartViewDelegate;

// One page of a trend chart: a window of at most six points of one indicator's series, a white
// line through the measured ones, a point button on each, and in the week the day of the month
// under each slot. The page is laid out once, the first time it is shown (a page whose window
// changes is replaced, never redrawn); from then on only its selection changes.
class DrawPointChartView : public QWidget
{
    Q_OBJECT
public:
    DrawPointChartView(DrawChartSingleton::Indicator indicator, const QRectF& frame, QWidget* parent = nullptr);

    DrawChartSingleton::Indicator indicator() const { return m_indicator; }
    const QVariantList& dataSource() const { return m_dataSource; }
    void setDataSource(const QVariantList& points) { m_dataSource = points; }
    // Dates of the page's newest and oldest end; empty until laid out. In the week the oldest end
    // is five days before the newest, however many points the page holds.
    QString firstDate() const { return m_firstDate; }
    QString lastDate() const { return m_lastDate; }

    void setDelegate(DrawChartViewDelegate* delegate) { m_delegate = delegate; }
    Button* currentButton() const { return m_currentButton; }
    void setCurrentButton(Button* button);
    // The point buttons, in the order of the window's measured points.
    QList<Button*> pointButtons() const;
    QList<QPointF> linePoints() const { return m_line; }
    bool isLaidOut() const { return m_laidOut; }

    // Builds the labels and buttons now (also done on the first show).
    void layOut();

    // The view reaches this far beyond the page on each side, so that the outer point buttons
    // and day labels are not cut at the page's edges. Page coordinates are the view's less this.
    static constexpr double kBleed = 25.0;

    double pointButtonSize() const { return m_indicator == DrawChartSingleton::Indicator::Weight ? 50.0 : 30.0; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addDateLabels();
    void addPointButton(const QPointF& centre);
    void clickPoint(Button* button);
    void applyPendingFirstPoint();
    void report(const QVariantMap& point, Button* button, int index);

    DrawChartSingleton::Indicator m_indicator;
    QVariantList m_dataSource;
    QString m_firstDate;
    QString m_lastDate;
    DrawChartViewDelegate* m_delegate = nullptr;
    QPointer<Button> m_currentButton;
    QList<QPointF> m_line;
    bool m_laidOut = false;
};
