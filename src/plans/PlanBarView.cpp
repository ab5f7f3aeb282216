#include "plans/PlanBarView.h"

#include <QMargins>
#include <qdrawutil.h>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

PlanBarView::PlanBarView(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlanBarView::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull() || height() <= 0)
        return;
    QPainter painter(this);
    const QPixmap pixmap = QPixmap::fromImage(m_picture);
    const QSizeF size = pixmap.deviceIndependentSize();
    const int capX = std::min(int(size.width() / 2), width() / 2);
    const int capY = std::min(int(size.height() / 2), height() / 2);
    const QMargins caps(capX, capY, capX, capY);
    qDrawBorderPixmap(&painter, rect(), caps, pixmap);
}
