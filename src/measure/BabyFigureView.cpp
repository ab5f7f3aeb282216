#include "measure/BabyFigureView.h"

#include "ui/ImageLibrary.h"

#include <QPainter>
#include <QVariantAnimation>

BabyFigureView::BabyFigureView(bool fourInch, QWidget* parent) : QWidget(parent), m_fourInch(fourInch)
{
    setObjectName(QStringLiteral("babyBodyImageView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Body frame in the screen; the feet's frames are the body's own coordinates.
    const QRect body = fourInch ? QRect(130, 68, 62, 108) : QRect(135, 53, 54, 84);
    const QRect right = fourInch ? QRect(-8, 68, 38, 78) : QRect(-5, 53, 30, 65);
    const QRect left = fourInch ? QRect(28, 68, 38, 78) : QRect(25, 53, 30, 65);
    // A swinging foot reaches out sideways by its height times the sine of the swing.
    const int reach = 26;
    const QRect all = QRect(QPoint(0, 0), body.size()).united(right).united(left).adjusted(-reach, 0, reach, 0);
    setGeometry(all.translated(body.topLeft()));
    m_body = QRect(QPoint(0, 0), body.size()).translated(-all.topLeft());
    m_right = right.translated(-all.topLeft());
    m_left = left.translated(-all.topLeft());

    m_swing = new QVariantAnimation(this);
    m_swing->setDuration(2 * swingMilliseconds);
    m_swing->setKeyValueAt(0, -swingDegrees);
    m_swing->setKeyValueAt(0.5, swingDegrees);
    m_swing->setKeyValueAt(1, -swingDegrees);
    m_swing->setEasingCurve(QEasingCurve::Linear);
    m_swing->setLoopCount(-1);
    connect(m_swing, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

// The figure shows only while a baby is weighed, so most launches never draw it: its pictures are
// read at its first paint, not with the measuring screen.
void BabyFigureView::loadPictures()
{
    if (picturesLoaded())
        return;
    const QString size = m_fourInch ? QStringLiteral("-568h") : QString();
    m_bodyPicture = ImageLibrary::imageNamed(QStringLiteral("detection_baby_body%1.png").arg(size));
    m_leftPicture = ImageLibrary::imageNamed(QStringLiteral("detection_baby_leftFoot%1.png").arg(size));
    m_rightPicture = ImageLibrary::imageNamed(QStringLiteral("detection_baby_rightFoot%1.png").arg(size));
}

bool BabyFigureView::picturesLoaded() const
{
    return !m_bodyPicture.isNull();
}

void BabyFigureView::setShaking(bool shaking)
{
    if (shaking == isShaking())
        return;
    if (shaking) {
        m_swing->start();
        return;
    }
    m_swing->stop();
    m_angle = 0;
    update();
}

bool BabyFigureView::isShaking() const
{
    return m_swing->state() == QAbstractAnimation::Running;
}

void BabyFigureView::hideEvent(QHideEvent* event)
{
    setShaking(false);
    QWidget::hideEvent(event);
}

void BabyFigureView::paintEvent(QPaintEvent*)
{
    loadPictures();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Feet first: the body covers where the legs meet it.
    paintFoot(painter, m_rightPicture, m_right, -m_angle);
    paintFoot(painter, m_leftPicture, m_left, m_angle);
    painter.drawImage(m_body, m_bodyPicture);
}

void BabyFigureView::paintFoot(QPainter& painter, const QImage& picture, const QRect& frame, double angle) const
{
    // A foot turns about the top of its frame, where it hangs from the body.
    painter.save();
    painter.translate(frame.center().x() + 0.5, frame.top());
    painter.rotate(angle);
    painter.drawImage(QRectF(-frame.width() / 2.0, 0, frame.width(), frame.height()), picture);
    painter.restore();
}
