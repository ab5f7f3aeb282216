#pragma once

#include "charts/ChartLinkSegments.h"
#include "charts/rules/DrawChartSingleton.h"

#include <QVector>
#include <QWidget>

// Lies under a panel's two or three pages and draws what joins their lines: solid across each
// seam, dashed to the view's ends where the series goes on beyond the pages shown. The segments
// are worked out when the view is first shown, from the model as it is then.
class DrawLinkView : public QWidget
{
    Q_OBJECT
public:
    DrawLinkView(DrawChartSingleton::Indicator indicator, const QRectF& frame, QWidget* parent = nullptr);

    // The pages' windows in the order second page, first page and, with three pages, third page.
    void setDataSource(const QVector<QVariantList>& pages) { m_pages = pages; }
    const QVector<QVariantList>& dataSource() const { return m_pages; }

    // The segments drawn (worked out on first use).
    const QVector<ChartLinkSegments::Segment>& segments();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawChartSingleton::Indicator m_indicator;
    QVector<QVariantList> m_pages;
    QVector<ChartLinkSegments::Segment> m_segments;
    bool m_worked = false;
};
