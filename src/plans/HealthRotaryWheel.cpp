#include "plans/HealthRotaryWheel.h"

#include "platform/foundation/Clock.h"
#include "platform/kit/Transition.h"
#include "plans/HealthRotaryProtocol.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kSnapMilliseconds = 1000;

QTransform rotatedBy(const QTransform& transform, double radians)
{
    // The turn is applied before the existing one, as the phone's affine rotation does.
    return QTransform(std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0) * transform;
}

float angleOf(const QTransform& transform)
{
    return float(std::atan2(transform.m12(), transform.m11()));
}

} // namespace

HealthRotaryWheel::HealthRotaryWheel(const QRect& frame, HealthRotaryProtocol* delegate, int numberOfSections, QWidget* parent)
    : QWidget(parent), m_delegate(delegate), m_numberOfSections(numberOfSections)
{
    setObjectName(QStringLiteral("healthRotaryWheel"));
    setGeometry(frame);
    drawWheel();
}

void HealthRotaryWheel::drawWheel()
{
    m_picture = ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_rotaryTable.png"));
    const int meal = MealWheelSectors::mealOfHour(Clock::now().time().hour());
    m_currentValue = meal;
    m_transform = rotatedBy(QTransform(), MealWheelSectors::initialTurn(meal, m_numberOfSections));
    m_cloves = MealWheelSectors::build(m_numberOfSections);
    if (m_delegate)
        m_delegate->wheelDidChangeValue(MealWheelSectors::cloveName(m_currentValue));
}

float HealthRotaryWheel::rotationAngle() const
{
    return angleOf(m_transform);
}

bool HealthRotaryWheel::isSnapping() const
{
    return m_snap && m_snap->state() == QAbstractAnimation::Running;
}

QPointF HealthRotaryWheel::containerCentre() const
{
    return QPointF(width() / 2.0, height() / 2.0);
}

void HealthRotaryWheel::setTransform(const QTransform& transform)
{
    m_transform = transform;
    update();
}

void HealthRotaryWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = containerCentre();
    painter.translate(centre);
    painter.setTransform(QTransform(m_transform.m11(), m_transform.m12(), m_transform.m21(), m_transform.m22(), 0, 0),
                         true);
    const QRectF disc(-width() / 2.0, -height() / 2.0, width(), height());
    painter.drawImage(disc, m_picture);
    painter.setFont(AppFont::font(13));
    painter.setPen(QColor(90, 90, 90));
    const double radius = width() * 0.36;
    for (int i = 0; i < m_numberOfSections; ++i) {
        const double step = MealWheelSectors::twoPi / m_numberOfSections;
        const double direction = -MealWheelSectors::pi / 2 + i * step;
        painter.save();
        painter.translate(radius * std::cos(direction), radius * std::sin(direction));
        painter.rotate(i * 360.0 / m_numberOfSections);
        painter.drawText(QRectF(-30, -10, 60, 20), Qt::AlignCenter, MealWheelSectors::cloveName(i));
        painter.restore();
    }
}

void HealthRotaryWheel::mousePressEvent(QMouseEvent* event)
{
    // A new touch starts from where a running snap is heading.
    if (isSnapping())
        finishSnap();
    m_tracking = true;
    m_startPoint = event->position();
    m_touchDownAngle = MealWheelSectors::direction(m_startPoint, containerCentre());
    m_startTransform = m_transform;
    event->accept();
}

void HealthRotaryWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    const float angle = MealWheelSectors::direction(event->position(), containerCentre());
    setTransform(rotatedBy(m_startTransform, double(angle - m_touchDownAngle)));
}

void HealthRotaryWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (MealWheelSectors::isTap(m_startPoint, event->position()))
        setTransform(rotatedBy(m_startTransform, MealWheelSectors::tapTurn(m_touchDownAngle)));
    const MealWheelSectors::Snap snap = MealWheelSectors::snap(rotationAngle(), m_cloves, m_currentValue);
    m_currentValue = snap.value;
    snapBy(snap.correction);
    // Told at once, while the wheel still glides.
    if (m_delegate)
        m_delegate->wheelDidChangeValue(MealWheelSectors::cloveName(m_currentValue));
}

void HealthRotaryWheel::snapBy(double correction)
{
    const QTransform from = m_transform;
    m_snapTarget = rotatedBy(from, -correction);
    const int duration = Transition::duration(kSnapMilliseconds);
    if (duration <= 0 || correction == 0) {
        setTransform(m_snapTarget);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(duration);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, from, correction](const QVariant& progress) {
        setTransform(rotatedBy(from, -correction * progress.toDouble()));
    });
    connect(animation, &QVariantAnimation::finished, this, [this] { setTransform(m_snapTarget); });
    m_snap = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HealthRotaryWheel::finishSnap()
{
    if (m_snap)
        m_snap->stop();
    setTransform(m_snapTarget);
}
