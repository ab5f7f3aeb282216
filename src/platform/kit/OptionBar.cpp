#include "platform/kit/OptionBar.h"

#include "platform/kit/Label.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/Transition.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

OptionBar::OptionBar(const QStringList& titles, QWidget* parent)
    : QWidget(parent), m_titles(titles), m_underline(new QWidget(this))
{
    setObjectName(QStringLiteral("optionBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* label = new Label(titles.at(i), this);
        label->setObjectName(QStringLiteral("optionBarTitle%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labels.append(label);
    }
    m_underline->setObjectName(QStringLiteral("optionBarUnderline"));
    m_underline->setAutoFillBackground(true);
    resize(320, 40);
    restyle();
    connect(StyleTokens::instance(), &StyleTokens::tintChanged, this, [this] { restyle(); });
}

void OptionBar::setSelectedIndex(int index, bool animated)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_selected = index;
    restyle();
    const QRect target = underlineRect(index);
    if (animated)
        Transition::animate(m_underline, "geometry", target, Transition::shortDuration);
    else
        m_underline->setGeometry(target);
}

void OptionBar::setTintColor(const QColor& color)
{
    m_tint = color;
    restyle();
}

void OptionBar::setTextColor(const QColor& color)
{
    m_textColor = color;
    restyle();
}

QRect OptionBar::optionRect(int index) const
{
    const int count = int(m_titles.size());
    if (index < 0 || index >= count)
        return QRect();
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

QRect OptionBar::underlineRect(int index) const
{
    const QRect option = optionRect(index);
    if (option.isNull())
        return QRect();
    // As wide as the title, with a little room on both sides.
    const int textWidth = m_labels.at(index)->fontMetrics().horizontalAdvance(m_titles.at(index));
    const int w = qMin(option.width(), textWidth + 16);
    return QRect(option.center().x() - w / 2 + 1, height() - underlineHeight, w, underlineHeight);
}

QColor OptionBar::tintColor() const
{
    return m_tint.isValid() ? m_tint : StyleTokens::tintColor();
}

void OptionBar::restyle()
{
    const QColor tint = tintColor();
    QPalette palette = m_underline->palette();
    palette.setColor(QPalette::Window, tint);
    m_underline->setPalette(palette);
    for (int i = 0; i < m_labels.size(); ++i) {
        QPalette lp = m_labels.at(i)->palette();
        lp.setColor(QPalette::WindowText, i == m_selected ? tint : m_textColor);
        m_labels.at(i)->setPalette(lp);
    }
}

void OptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point))
        return;
    for (int i = 0; i < m_titles.size(); ++i) {
        if (optionRect(i).contains(point)) {
            if (i == m_selected)
                return;
            setSelectedIndex(i, true);
            emit selectedIndexChanged(i);
            return;
        }
    }
}

void OptionBar::resizeEvent(QResizeEvent*)
{
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels.at(i)->setGeometry(optionRect(i).adjusted(0, 0, 0, -underlineHeight));
    m_underline->setGeometry(underlineRect(m_selected));
}

void OptionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int line = StyleTokens::hairlineWidth();
    p.fillRect(QRect(0, height() - line, width(), line), StyleTokens::hairlineColor());
}
