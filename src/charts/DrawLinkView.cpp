#include "charts/DrawLinkView.h"

#include <QPainter>

DrawLinkView::DrawLinkView(DrawChartSingleton::Indicator indicator, const QRectF& frame, QWidget* parent)
    : QWidget(parent), m_indicator(indicator)
{
    setGeometry(frame.toRect());
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QVector<ChartLinkSegments::Segment>& DrawLinkView::segments()
{
    if (m_worked)
        return m_segments;
    m_worked = true;
    const int period = DrawChartSingleton::chosenPeriod();
    if (period < 0 || period > 3 || m_pages.size() < 2)
        return m_segments;
    auto* model = DrawChartSingleton::sharedDrawChartSingleton();
    const auto p = DrawChartSingleton::Period(period);
    ChartLinkSegments::SeriesEdges edges;
    edges.max = model->maximum(m_indicator, p);
    edges.min = model->minimum(m_indicator, p);
    edges.oldestValue = model->oldestValid(m_indicator);
    edges.newestValue = model->newestValid(m_indicator);
    edges.oldestDate = model->oldestValidDate(m_indicator);
    edges.newestDate = model->newestValidDate(m_indicator);
    m_segments = ChartLinkSegments::segments(m_pages, edges);
    return m_segments;
}

void DrawLinkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ChartLinkSegments::Segment& s : segments()) {
        QPen pen(Qt::white, 1.0);
        if (s.dashed)
            pen.setDashPattern({10.0, 5.0});
        painter.setPen(pen);
        painter.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
    }
}
