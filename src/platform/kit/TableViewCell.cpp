#include "platform/kit/TableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/StyleTokens.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
const QColor kPressedOrSelected(217, 217, 217);
} // namespace

TableViewCell::TableViewCell(Style style, QWidget* parent)
    : QWidget(parent), m_style(style), m_content(new QWidget(this)), m_text(new Label(m_content)),
      m_detail(new Label(m_content)), m_image(new Label(m_content))
{
    setAttribute(Qt::WA_StyledBackground, true);
    m_text->setObjectName(QStringLiteral("textLabel"));
    m_detail->setObjectName(QStringLiteral("detailTextLabel"));
    m_image->setObjectName(QStringLiteral("imageView"));
    QPalette detail = m_detail->palette();
    detail.setColor(QPalette::WindowText, StyleTokens::secondaryTextColor());
    m_detail->setPalette(detail);
    if (m_style == Style::Value1)
        m_detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(style, parent)
{
    m_reuseIdentifier = reuseIdentifier;
}

void TableViewCell::setSelected(bool selected)
{
    stopSelectionFade();
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::fadeOutSelection()
{
    if (!m_selected)
        return;
    m_selected = false;
    if (!m_selectionFade) {
        m_selectionFade = new QVariantAnimation(this);
        m_selectionFade->setStartValue(1.0);
        m_selectionFade->setEndValue(0.0);
        m_selectionFade->setDuration(deselectFadeMilliseconds);
        connect(m_selectionFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& left) {
            m_fadingSelection = left.toReal();
            update();
        });
    }
    m_selectionFade->stop();
    m_fadingSelection = 1;
    m_selectionFade->start();
}

void TableViewCell::stopSelectionFade()
{
    if (m_selectionFade)
        m_selectionFade->stop();
    if (m_fadingSelection > 0) {
        m_fadingSelection = 0;
        update();
    }
}

void TableViewCell::setHighlighted(bool highlighted)
{
    m_highlightDelay.stop();
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::touchCancelled()
{
    setHighlighted(false);
}

void TableViewCell::setAccessoryType(Accessory accessory)
{
    m_accessory = accessory;
    layoutSubviews();
    update();
}

void TableViewCell::layoutSubviews()
{
    m_content->setGeometry(0, 0, width() - (m_accessory == Accessory::None ? 0 : 30), height());
    const int w = m_content->width();
    const int h = height();
    int x = 15;
    if (m_image->pixmap().isNull()) {
        m_image->hide();
    } else {
        m_image->setGeometry(x, (h - 30) / 2, 30, 30);
        m_image->setScaledContents(true);
        m_image->show();
        x += 40;
    }
    switch (m_style) {
    case Style::Default:
        m_text->setGeometry(x, 0, w - x - 10, h);
        m_detail->hide();
        break;
    case Style::Value1:
        m_text->setGeometry(x, 0, (w - x) / 2, h);
        m_detail->setGeometry(x + (w - x) / 2, 0, (w - x) / 2 - 10, h);
        break;
    case Style::Subtitle:
        // A row without a detail shows its text in the middle.
        if (m_detail->text().isEmpty()) {
            m_text->setGeometry(x, 0, w - x - 10, h);
            m_detail->hide();
            break;
        }
        m_text->setGeometry(x, 4, w - x - 10, h / 2 - 4);
        m_detail->setGeometry(x, h / 2, w - x - 10, h / 2 - 4);
        m_detail->show();
        break;
    }
}

void TableViewCell::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void TableViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selectable)
        m_highlightDelay.start();
    // Not taken: the table above still hears of the press.
    event->ignore();
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    setHighlighted(false);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void TableViewCell::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (m_selected || m_highlighted) {
        painter.fillRect(rect(), kPressedOrSelected);
    } else if (m_fadingSelection > 0) {
        QColor fading = kPressedOrSelected;
        fading.setAlphaF(float(m_fadingSelection));
        painter.fillRect(rect(), fading);
    }
    if (!m_separatorHidden) {
        painter.fillRect(QRect(15, height() - StyleTokens::hairlineWidth(), width() - 15, StyleTokens::hairlineWidth()),
                         StyleTokens::hairlineColor());
    }
    if (m_accessory == Accessory::DisclosureIndicator) {
        painter.setPen(QPen(QColor(199, 199, 204), 2));
        const int x = width() - 20, y = height() / 2;
        painter.drawLine(x, y - 5, x + 5, y);
        painter.drawLine(x + 5, y, x, y + 5);
    } else if (m_accessory == Accessory::Checkmark) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        const int x = width() - 24, y = height() / 2;
        painter.drawLine(x, y, x + 4, y + 4);
        painter.drawLine(x + 4, y + 4, x + 12, y - 5);
    }
}
