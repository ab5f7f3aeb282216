#include "platform/kit/SimulatedCamera.h"

#include "platform/foundation/MainQueue.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kFrameIntervalMs = 66;
constexpr QSize kFrameSize{240, 320};

class SimulatedFeed : public CameraFeed
{
public:
    ~SimulatedFeed() override { *m_alive = false; }

    void start(Handlers handlers) override
    {
        m_handlers = std::move(handlers);
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_handlers.frame)
                m_handlers.frame(SimulatedCamera::scene(kFrameSize, m_clock.elapsed()));
        });
        m_timer.start(kFrameIntervalMs);
    }

    void capture() override
    {
        // A camera's still comes a moment after the shutter, never inside the tap.
        const QImage still = SimulatedCamera::scene(SimulatedCamera::stillSize, m_clock.elapsed());
        MainQueue::post([this, alive = m_alive, still] {
            if (*alive && m_handlers.captured)
                m_handlers.captured(still);
        });
    }

private:
    Handlers m_handlers;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace

bool SimulatedCamera::kindOf(const QString& text, Kind* kind)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("rear") || name == QLatin1String("on") || name == QLatin1String("1"))
        *kind = Kind::Rear;
    else if (name == QLatin1String("front"))
        *kind = Kind::Front;
    else if (name == QLatin1String("denied"))
        *kind = Kind::Denied;
    else if (name == QLatin1String("none"))
        *kind = Kind::None;
    else
        return false;
    return true;
}

CameraAvailability SimulatedCamera::availability()
{
    CameraAvailability available;
    available.rear = m_kind == Kind::Rear || m_kind == Kind::Denied;
    available.front = m_kind == Kind::Front;
    available.stills = m_kind != Kind::None;
    available.denied = m_kind == Kind::Denied;
    return available;
}

std::unique_ptr<CameraFeed> SimulatedCamera::open(QString* reason)
{
    if (m_kind == Kind::None || m_kind == Kind::Denied) {
        if (reason)
            *reason = m_kind == Kind::None ? QStringLiteral("没有可用的相机") : QStringLiteral("相机权限已被关闭");
        return nullptr;
    }
    return std::make_unique<SimulatedFeed>();
}

QImage SimulatedCamera::scene(QSize size, qint64 elapsedMs)
{
    // A bathroom scale on a tiled floor under a lamp that sweeps across: each moment differs,
    // so a test sees which frame a still was taken from.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    painter.fillRect(image.rect(), QColor(196, 186, 170));
    painter.setPen(QPen(QColor(170, 160, 146), w / 160.0));
    for (int i = 1; i < 6; ++i) {
        painter.drawLine(QPointF(0, h * i / 6.0), QPointF(w, h * i / 6.0));
        painter.drawLine(QPointF(w * i / 4.0, 0), QPointF(w * i / 4.0, h));
    }
    const QRectF scale(w * 0.2, h * 0.38, w * 0.6, h * 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 245, 242));
    painter.drawRoundedRect(scale, w * 0.05, w * 0.05);
    painter.setBrush(QColor(40, 52, 60));
    painter.drawRoundedRect(QRectF(scale.center().x() - w * 0.12, scale.top() + h * 0.04, w * 0.24, h * 0.06), w * 0.01,
                            w * 0.01);
    const qreal phase = double(elapsedMs % 4000) / 4000.0;
    QRadialGradient lamp(QPointF(w * phase, h * 0.2), w * 0.5);
    lamp.setColorAt(0, QColor(255, 250, 220, 150));
    lamp.setColorAt(1, QColor(255, 250, 220, 0));
    painter.setBrush(lamp);
    painter.drawRect(image.rect());
    return image;
}
