#include "platform/kit/CollectionViewCell.h"

#include <QMouseEvent>
#include <QPainter>

// Pictures fill a grid's cells, so a pressed cell is darkened over its content rather than behind it.
class CollectionViewCell::PressShade : public QWidget
{
public:
    explicit PressShade(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pressShade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 80)); }
};

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_content(new QWidget(this)), m_shade(new PressShade(this))
{
    m_content->setObjectName(QStringLiteral("contentView"));
}

void CollectionViewCell::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_shade->setVisible(m_selected || m_highlighted);
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlightDelay.stop();
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    m_shade->setVisible(m_selected || m_highlighted);
    if (m_shade->isVisible())
        m_shade->raise();
}

void CollectionViewCell::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void CollectionViewCell::touchCancelled()
{
    setHighlighted(false);
}

void CollectionViewCell::resizeEvent(QResizeEvent*)
{
    m_content->setGeometry(rect());
    m_shade->setGeometry(rect());
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_highlightDelay.start();
    // Not taken: the grid above still hears of the press.
    event->ignore();
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    setHighlighted(false);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void CollectionViewCell::paintEvent(QPaintEvent*)
{
    if (m_background.isValid())
        QPainter(this).fillRect(rect(), m_background);
}
