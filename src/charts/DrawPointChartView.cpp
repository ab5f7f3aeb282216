#include "charts/DrawPointChartView.h"

#include "charts/DrawChartViewDelegate.h"
#include "platform/kit/Button.h"
#include "ui/AppContext.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString kDate = QStringLiteral("date");

} // namespace

DrawPointChartView::DrawPointChartView(DrawChartSingleton::Indicator indicator, const QRectF& frame, QWidget* parent)
    : QWidget(parent), m_indicator(indicator)
{
    setGeometry(frame.adjusted(-kBleed, 0, kBleed, 0).toRect());
    setAttribute(Qt::WA_TranslucentBackground);
}

void DrawPointChartView::setCurrentButton(Button* button)
{
    m_currentButton = button;
}

QList<Button*> DrawPointChartView::pointButtons() const
{
    return findChildren<Button*>(QString(), Qt::FindDirectChildrenOnly);
}

void DrawPointChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Laid out in the next pass, as a display pass would: the builders of all three panels have
    // run by then, with the pending first point handed over.
    QMetaObject::invokeMethod(this, [this] { layOut(); }, Qt::QueuedConnection);
}

void DrawPointChartView::layOut()
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    const int period = DrawChartSingleton::chosenPeriod();
    if (period == 0) {
        addDateLabels();
    } else if (period >= 1 && period <= 3 && !m_dataSource.isEmpty()) {
        m_firstDate = m_dataSource.first().toMap().value(kDate).toString();
        m_lastDate = m_dataSource.last().toMap().value(kDate).toString();
    }
    const auto* model = DrawChartSingleton::sharedDrawChartSingleton();
    const auto p = DrawChartSingleton::Period(std::clamp(period, 0, 3));
    const double max = model->maximum(m_indicator, p);
    const double min = model->minimum(m_indicator, p);
    for (const ChartPointIndex::PlacedPoint& placed : ChartPointIndex::placePoints(m_dataSource, period, max, min)) {
        m_line.append(QPointF(placed.x, placed.y));
        addPointButton(m_line.last());
    }
    if (m_indicator == DrawChartSingleton::Indicator::Weight)
        applyPendingFirstPoint();
    update();
}

void DrawPointChartView::addDateLabels()
{
    const ChartPointIndex::WeekDays days = ChartPointIndex::weekDayLabels(m_dataSource);
    m_firstDate = days.firstDate;
    m_lastDate = days.lastDate;
    for (int s = 0; s < days.dayTexts.size(); ++s) {
        const double x = s == 0 ? 270.0 : 275.0 - 56.0 * s;
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(kBleed + x, 103, 20, 20), days.dayTexts.at(s), Qt::white,
                                                         AppFont::font(14), this);
        label->setObjectName(QStringLiteral("dayLabel%1").arg(s));
    }
}

void DrawPointChartView::addPointButton(const QPointF& centre)
{
    auto* button = new Button(this);
    const double size = pointButtonSize();
    button->setGeometry(QRectF(kBleed + centre.x() - size / 2, centre.y() - size / 2, size, size).toRect());
    button->setImage(ImageLibrary::imageNamed(QStringLiteral("chart_point.png")));
    button->setImage(ImageLibrary::imageNamed(QStringLiteral("chart_selectedpoint.png")), Button::State::Selected);
    button->setAdjustsImageWhenHighlighted(false);
    connect(button, &QAbstractButton::pressed, this, [this, button] { clickPoint(button); });
    button->show();
}

void DrawPointChartView::clickPoint(Button* button)
{
    if (m_currentButton)
        m_currentButton->setSelectedState(false);
    button->setSelectedState(true);
    m_currentButton = button;
    const QPointF centre = QRectF(button->geometry()).center();
    const int index = ChartPointIndex::getIndexWithPoint(centre.x() - kBleed, m_dataSource, DrawChartSingleton::chosenPeriod());
    report(m_dataSource.value(index).toMap(), button, index);
}

void DrawPointChartView::report(const QVariantMap& point, Button* button, int index)
{
    if (!m_delegate)
        return;
    switch (m_indicator) {
    case DrawChartSingleton::Indicator::Weight:
        m_delegate->changeWeightDateAndValueLabel(point, button, index);
        break;
    case DrawChartSingleton::Indicator::BMI:
        m_delegate->changeBMIDateAndValueLabel(point, button, index);
        break;
    case DrawChartSingleton::Indicator::FatRate:
        m_delegate->changeFatRateDateAndValueLabel(point, button, index);
        break;
    }
}

void DrawPointChartView::applyPendingFirstPoint()
{
    const QVariantMap pending = AppContext::chartViewFirstPointDic();
    if (pending.isEmpty())
        return;
    const QString date = pending.value(kDate).toString();
    int found = -1;
    for (int j = 0; j < m_dataSource.size(); ++j) {
        if (m_dataSource.at(j).toMap().value(kDate).toString() == date) {
            found = j;
            break;
        }
    }
    const QList<Button*> buttons = pointButtons();
    if (found < 0 || buttons.isEmpty())
        return;
    Button* first = buttons.first();
    if (m_currentButton)
        m_currentButton->setSelectedState(false);
    first->setSelectedState(true);
    m_currentButton = first;
    report(pending, first, found);
    AppContext::setChartViewFirstPointDic(QVariantMap());
}

void DrawPointChartView::paintEvent(QPaintEvent*)
{
    if (m_line.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kBleed, 0);
    painter.setPen(QPen(Qt::white, 1.0));
    QPainterPath path(m_line.first());
    for (int i = 1; i < m_line.size(); ++i)
        path.lineTo(m_line.at(i));
    painter.drawPath(path);
}
