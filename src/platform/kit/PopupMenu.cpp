#include "platform/kit/PopupMenu.h"

#include "platform/kit/BackdropView.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 6;  // from the window's edges and from the anchor
}

PopupMenu::PopupMenu(const QStringList& titles, Handler handler) : m_titles(titles), m_handler(std::move(handler))
{
}

void PopupMenu::showFromRect(const QRect& anchor)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("popupMenu"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral(
        "#popupMenu { background: white; border: 1px solid #dddddd; border-radius: 6px; }"
        "#popupMenu QPushButton { border: none; background: transparent; color: #333333; padding: 0 16px;"
        " text-align: left; }"
        "#popupMenu QPushButton:pressed { background: #e5e5e5; }"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int widest = minimumWidth;
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* row = new QPushButton(m_titles.at(i), card);
        row->setObjectName(QStringLiteral("popupMenuRow%1").arg(i));
        row->setFixedHeight(rowHeight);
        widest = qMax(widest, row->fontMetrics().horizontalAdvance(m_titles.at(i)) + 40);
        connect(row, &QPushButton::clicked, this, [this, i] {
            if (m_answered)
                return;
            m_answered = true;
            Handler handler = std::move(m_handler);
            close();
            if (handler)
                handler(i);
        });
        layout->addWidget(row);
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
    const int w = qMin(widest, area.width() - 2 * kMargin);
    const int h = int(m_titles.size()) * rowHeight;
    int x = qBound(kMargin, anchor.right() + 1 - w, area.width() - kMargin - w);
    int y = anchor.bottom() + 1 + kMargin;
    if (y + h > area.height() - kMargin && anchor.top() - kMargin - h >= kMargin)
        y = anchor.top() - kMargin - h;
    card->setGeometry(x, y, w, h);
}

void PopupMenu::close()
{
    if (m_backdrop)
        m_backdrop->dismiss(false);
    else
        deleteLater();
}
