#include "reports/AnalysisReportView.h"

#include "platform/kit/PanGestureRecognizer.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QMouseEvent>

#include <utility>

AnalysisReportView::AnalysisReportView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    addOneDataView();
}

void AnalysisReportView::addOneDataView()
{
    const int h = height();
    m_icon = new ImageView(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setGeometry(10, 7, 26, 26);

    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(46, 0, 100, h);
    m_titleLabel->setFont(AppFont::font(16));

    m_dataLabel = new Label(this);
    m_dataLabel->setObjectName(QStringLiteral("dataLabel"));
    m_dataLabel->setGeometry(151, 0, 80, h);
    m_dataLabel->setFont(AppFont::font(16));

    m_remindIcon = new ImageView(this);
    m_remindIcon->setObjectName(QStringLiteral("remindIcon"));
    m_remindIcon->setGeometry(255 - 61 / 2, h / 2 - 17 / 2, 61, 17);

    m_expandBtn = new Button(this);
    m_expandBtn->setObjectName(QStringLiteral("expandBtn"));
    m_expandBtn->setImage(ImageLibrary::imageNamed(QStringLiteral("analysisReport_expand.png")));
    m_expandBtn->setGeometry(300 - 55 / 2, h / 2 - 20, 55, 40);
    connect(m_expandBtn, &Button::clicked, this, [this] {
        if (m_expand)
            m_expand(m_expandBtn);
    });
}

void AnalysisReportView::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->position();
    m_pressed = true;
    event->accept();
}

void AnalysisReportView::mouseMoveEvent(QMouseEvent* event)
{
    // A finger that moves past a tap's slop drags, whichever way: it opens nothing.
    if (m_pressed && (event->position() - m_pressedAt).manhattanLength() > PanGestureRecognizer::slop)
        m_pressed = false;
    event->accept();
}

void AnalysisReportView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = std::exchange(m_pressed, false);
    if (tapped && rect().contains(event->position().toPoint()) && m_expand)
        m_expand(m_expandBtn);
    event->accept();
}
