#include "platform/kit/ProgressHUD.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/Window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

ProgressHUD::ProgressHUD(QWidget* view) : QWidget(view), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("progressHUD"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->rect());
    view->installEventFilter(this);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % ActivityIndicatorView::spokes;
        update();
    });
    m_timer->start();
}

ProgressHUD* ProgressHUD::showHUDAddedTo(QWidget* view, bool)
{
    if (!view)
        return nullptr;
    auto* hud = new ProgressHUD(view);
    if (auto* window = qobject_cast<Window*>(view))
        window->addOverlay(hud);
    hud->show();
    hud->raise();
    return hud;
}

ProgressHUD* ProgressHUD::showHUDAddedTo(QWidget* view, bool animated, const QString& labelText)
{
    ProgressHUD* hud = showHUDAddedTo(view, animated);
    if (hud) {
        hud->m_labelText = labelText;
        hud->update();
    }
    return hud;
}

ProgressHUD* ProgressHUD::HUDForView(QWidget* view)
{
    if (!view)
        return nullptr;
    const auto children = view->findChildren<ProgressHUD*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (!(*it)->property("quenvarHiding").toBool())
            return *it;
    return nullptr;
}

bool ProgressHUD::hideHUDForView(QWidget* view, bool)
{
    ProgressHUD* hud = HUDForView(view);
    if (!hud)
        return false;
    hud->setProperty("quenvarHiding", true);
    hud->m_timer->stop();
    hud->hide();
    hud->setParent(nullptr);
    hud->deleteLater();
    return true;
}

bool ProgressHUD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ProgressHUD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin<qreal>(qMin(width(), height()), 74);
    const QFontMetrics metrics(font());
    const qreal textWidth = m_labelText.isEmpty() ? 0 : metrics.horizontalAdvance(m_labelText) + 24;
    QRectF box(0, 0, qMin<qreal>(qMax(side, textWidth), width()), m_labelText.isEmpty() ? side : side + 22);
    box.moveCenter(QRectF(rect()).center());
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, QColor(0, 0, 0, 204));

    const QPointF spinnerCentre(box.center().x(), box.top() + side / 2);
    ActivityIndicatorView::paintSpokes(painter, spinnerCentre, side * 0.52, Qt::white, m_step);
    if (!m_labelText.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(QRectF(box.left(), box.bottom() - 30, box.width(), 22), Qt::AlignCenter, m_labelText);
    }
}
