#include "platform/kit/PopupMenu.h"

#include "platform/kit/BackdropView.h"
#include "platform/kit/StyleTokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kMargin = 6;  // from the window's edges and from the anchor
constexpr int kDarkGap = 2;  // from the anchor to the pointer's tip
constexpr int kPointerHalfWidth = 7;
constexpr int kIconSize = 16;
constexpr int kIconGap = 4;
constexpr int kPlainLeading = 16;
constexpr int kDarkLeading = 10;
const QColor kPlainFill(Qt::white);
const QColor kPlainBorder(221, 221, 221);
const QColor kPlainText(51, 51, 51);
const QColor kPlainPressed(229, 229, 229);
const QColor kDarkFill(51, 51, 51, 230);
const QColor kDarkHairline(200, 200, 200, 51);
const QColor kDarkText(Qt::white);
const QColor kDarkPressed(255, 255, 255, 40);

int darkRadius()
{
    return StyleTokens::cornerRadius(StyleTokens::Corner::DarkMenu);
}

// The plain style's card: a white rounded box with a thin grey border.
class PlainMenuCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal border = StyleTokens::hairlineWidth();
        const qreal radius = StyleTokens::cornerRadius(StyleTokens::Corner::Menu);
        painter.setPen(QPen(kPlainBorder, border));
        painter.setBrush(kPlainFill);
        const qreal inset = border / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
    }
};

// A row of either style: its icon and title from the left, on a flat background that darkens
// (plain) or lightens (dark) while pressed.
class PopupMenuRow : public QPushButton
{
public:
    PopupMenuRow(const PopupMenu::Item& item, bool dark, QWidget* parent)
        : QPushButton(item.title, parent), m_dark(dark), m_headingColor(item.headingColor)
    {
        setFont(StyleTokens::font(StyleTokens::Text::Standard));
        setFocusPolicy(Qt::NoFocus);
        // The plain style shows titles only.
        if (dark && !item.icon.isNull()) {
            setIcon(QIcon(QPixmap::fromImage(item.icon)));
            setIconSize(QSize(kIconSize, kIconSize));
        }
    }

    int contentWidth() const
    {
        return leading() + fontMetrics().horizontalAdvance(text());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isDown())
            painter.fillRect(rect(), m_dark ? kDarkPressed : kPlainPressed);
        int x = m_dark ? kDarkLeading : kPlainLeading;
        if (!icon().isNull()) {
            icon().paint(&painter, QRect(x, (height() - kIconSize) / 2, kIconSize, kIconSize));
            x += kIconSize + kIconGap;
        }
        painter.setFont(font());
        if (m_headingColor.isValid()) {
            painter.setPen(m_headingColor);
            painter.drawText(rect(), Qt::AlignCenter, text());
            return;
        }
        painter.setPen(m_dark ? kDarkText : kPlainText);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    int leading() const
    {
        return (m_dark ? kDarkLeading : kPlainLeading) + (icon().isNull() ? 0 : kIconSize + kIconGap);
    }

    bool m_dark;
    QColor m_headingColor;
};

// The dark style's box: a rounded fill with a pointer on its top or bottom edge, and hairlines
// between the rows.
class DarkMenuCard : public QWidget
{
public:
    DarkMenuCard(int rows, int rowHeight) : m_rows(rows), m_rowHeight(rowHeight) {}

    void setPointer(int x, bool up)
    {
        m_pointerX = x;
        m_pointerUp = up;
        update();
    }
    int pointerX() const { return m_pointerX; }
    bool pointsUp() const { return m_pointerUp; }
    int rowsTop() const { return m_pointerUp ? PopupMenu::pointerHeight : 0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, rowsTop(), width(), m_rows * m_rowHeight);
        QPainterPath shape;
        shape.addRoundedRect(box, darkRadius(), darkRadius());
        QPainterPath pointer;
        const qreal base = m_pointerUp ? box.top() + 1 : box.bottom() - 1;
        const qreal tip = m_pointerUp ? 0 : height();
        pointer.moveTo(m_pointerX - kPointerHalfWidth, base);
        pointer.lineTo(m_pointerX, tip);
        pointer.lineTo(m_pointerX + kPointerHalfWidth, base);
        pointer.closeSubpath();
        painter.fillPath(shape.united(pointer), kDarkFill);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int hairline = StyleTokens::hairlineWidth();
        for (int i = 1; i < m_rows; ++i)
            painter.fillRect(QRect(8, rowsTop() + i * m_rowHeight, width() - 16, hairline), kDarkHairline);
    }

private:
    int m_rows;
    int m_rowHeight;
    int m_pointerX = 0;
    bool m_pointerUp = true;
};

QList<PopupMenu::Item> itemsOf(const QStringList& titles)
{
    QList<PopupMenu::Item> items;
    for (const QString& title : titles)
        items.append({title, QImage()});
    return items;
}

} // namespace

PopupMenu::PopupMenu(const QStringList& titles, Handler handler) : PopupMenu(itemsOf(titles), std::move(handler), Style::Plain)
{
}

PopupMenu::PopupMenu(const QList<Item>& items, Handler handler, Style style)
    : m_items(items), m_handler(std::move(handler)), m_style(style)
{
}

QAbstractButton* PopupMenu::rowButton(int index) const
{
    return m_rows.value(index);
}

QStringList PopupMenu::titles() const
{
    QStringList titles;
    for (const Item& item : m_items)
        titles << item.title;
    return titles;
}

QPoint PopupMenu::pointerTip() const
{
    const auto* dark = dynamic_cast<const DarkMenuCard*>(m_card.data());
    if (!dark || !m_backdrop)
        return QPoint();
    const QPoint local(dark->pointerX(), dark->pointsUp() ? 0 : dark->height() - 1);
    return dark->geometry().topLeft() + local;
}

void PopupMenu::answer(int index)
{
    if (m_answered)
        return;
    m_answered = true;
    Handler handler = std::move(m_handler);
    close();
    if (handler)
        handler(index);
}

void PopupMenu::showFromRect(const QRect& anchor)
{
    const bool dark = m_style == Style::Dark;
    const int rowHeight = this->rowHeight();
    DarkMenuCard* darkCard = nullptr;
    QWidget* card = nullptr;
    if (dark) {
        darkCard = new DarkMenuCard(int(m_items.size()), rowHeight);
        card = darkCard;
    } else {
        card = new PlainMenuCard;
    }
    card->setObjectName(QStringLiteral("popupMenu"));
    int widest = dark ? darkMinimumWidth : minimumWidth;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* row = new PopupMenuRow(m_items.at(i), dark, card);
        row->setObjectName(QStringLiteral("popupMenuRow%1").arg(i));
        // Room after the title as well as before it.
        widest = std::max(widest, row->contentWidth() + (dark ? 16 : 24));
        if (m_items.at(i).headingColor.isValid())
            row->setAttribute(Qt::WA_TransparentForMouseEvents);
        else
            connect(row, &QPushButton::clicked, this, [this, i] { answer(i); });
        m_rows.append(row);
    }
    m_card = card;
    m_backdrop = new BackdropView(card, BackdropView::CardPosition::AsPlaced);
    m_backdrop->setObjectName(QStringLiteral("popupMenuBackdrop"));
    m_backdrop->setDimColor(Qt::transparent);
    m_backdrop->setDismissesOnTapOutside(true);
    connect(m_backdrop, &BackdropView::dismissed, this, &QObject::deleteLater);
    // Lay out against the real window size before placing the card.
    m_backdrop->show();
    const QSize area = m_backdrop->size();
    const int w = std::min(widest, area.width() - 2 * kMargin);
    const int rowsHeight = int(m_items.size()) * rowHeight;
    const int h = rowsHeight + (dark ? pointerHeight : 0);
    const int gap = dark ? kDarkGap : kMargin;
    const int x = std::clamp(anchor.right() + 1 - w, kMargin, std::max(kMargin, area.width() - kMargin - w));
    int y = anchor.bottom() + 1 + gap;
    const bool above = y + h > area.height() - kMargin && anchor.top() - gap - h >= kMargin;
    if (above)
        y = anchor.top() - gap - h;
    card->setGeometry(x, y, w, h);
    int top = 0;
    if (darkCard) {
        // The pointer aims at the anchor's middle, kept clear of the rounded corners.
        const int reach = darkRadius() + kPointerHalfWidth;
        darkCard->setPointer(std::clamp(anchor.center().x() - x, reach, std::max(reach, w - reach)), !above);
        top = darkCard->rowsTop();
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(0, top + i * rowHeight, w, rowHeight);
}

void PopupMenu::close()
{
    if (m_backdrop)
        m_backdrop->dismiss(false);
    else
        deleteLater();
}
