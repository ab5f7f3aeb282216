#pragma once

#include "plans/rules/PlanTrendSeries.h"

#include "platform/kit/Button.h"
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>


// A small line chart of the phase report: a white line over day slots and a tappable point on
// every slot with data. A new series replaces the points; the picked point is reported with its
// slot.
class PlanLineChartView : public QWidget
{
    Q_OBJECT
public:
    // The picked entry, its point button and its slot.
    using PointPicked = std::function<void(const PlanChartPoint& point, Button* button, int slot)>;

    // `scaleHeight`: the height the range is drawn over.
    PlanLineChartView(double scaleHeight, QWidget* parent = nullptr);

    void setSeries(const PlanChartSeries& series, double max, double min);
    const PlanChartSeries& series() const { return m_series; }
    double maxValue() const { return m_max; }
    double minValue() const { return m_min; }
    void setPointPicked(PointPicked picked) { m_picked = std::move(picked); }

    QList<Button*> pointButtons() const { return m_buttons; }
    Button* currentButton() const { return m_current; }
    // Selects the button without reporting it.
    void setCurrentButton(Button* button);
    // The point of the last slot with data becomes the selection and is reported; nothing
    // happens without one.
    void selectLastPoint();
    // The point button over a slot; null when the slot has no point.
    Button* buttonAtX(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void addLabels() {}

private:
    void clickPoint(Button* button);

    double m_scaleHeight;
    PlanChartSeries m_series;
    double m_max = 0;
    double m_min = 0;
    QList<QPointF> m_line;
    QList<Button*> m_buttons;
    QPointer<Button> m_current;
    PointPicked m_picked;
};
