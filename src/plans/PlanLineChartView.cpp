#include "plans/PlanLineChartView.h"

#include "platform/kit/Button.h"
#include "plans/rules/PlanChartGeometry.h"
#include "ui/ImageLibrary.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

PlanLineChartView::PlanLineChartView(double scaleHeight, QWidget* parent) : QWidget(parent), m_scaleHeight(scaleHeight)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PlanLineChartView::setSeries(const PlanChartSeries& series, double max, double min)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_line.clear();
    m_series = series;
    m_max = max;
    m_min = min;
    for (const PlanChartGeometry::Point& point : PlanChartGeometry::points(series, max, min, m_scaleHeight)) {
        m_line.append(point.centre);
        auto* button = new Button(this);
        button->setObjectName(QStringLiteral("chartPoint%1").arg(point.slot));
        button->setImage(ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_phaseAnalysis_chartPoint.png")));
        button->setImage(ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_phaseAnalysis_chartPoint_selected.png")),
                         Button::State::Selected);
        button->setGeometry(QRectF(point.centre.x() - 15, point.centre.y() - 15, 30, 30).toRect());
        connect(button, &Button::pressed, this, [this, button] { clickPoint(button); });
        button->show();
        m_buttons.append(button);
    }
    addLabels();
    update();
}

void PlanLineChartView::setCurrentButton(Button* button)
{
    if (m_current)
        m_current->setSelectedState(false);
    m_current = button;
    if (button)
        button->setSelectedState(true);
}

void PlanLineChartView::selectLastPoint()
{
    if (m_buttons.isEmpty())
        return;
    Button* last = m_buttons.last();
    setCurrentButton(last);
    const int slot = PlanChartGeometry::slotAt(QRectF(last->geometry()).center().x(), int(m_series.size()));
    if (m_picked)
        m_picked(m_series.value(slot), last, slot);
}

Button* PlanLineChartView::buttonAtX(double x) const
{
    for (Button* button : m_buttons) {
        if (std::fabs(QRectF(button->geometry()).center().x() - x) < 1)
            return button;
    }
    return nullptr;
}

void PlanLineChartView::clickPoint(Button* button)
{
    setCurrentButton(button);
    const int slot = PlanChartGeometry::slotAt(QRectF(button->geometry()).center().x(), int(m_series.size()));
    if (m_picked)
        m_picked(m_series.value(slot), button, slot);
}

void PlanLineChartView::paintEvent(QPaintEvent*)
{
    if (m_line.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path(m_line.first());
    for (int i = 1; i < m_line.size(); ++i)
        path.lineTo(m_line.at(i));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPath(path);
}
