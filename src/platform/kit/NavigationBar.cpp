#include "platform/kit/NavigationBar.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), m_title(new FittingLabel(this)), m_back(new BarButton(this))
{
    setObjectName(QStringLiteral("navigationBar"));
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    // A title longer than its place ends in "…" at the bar's size, as on the phone.
    m_title->setAdjustsFontSizeToFitWidth(true);
    m_title->setMinimumScaleFactor(1);
    m_back->setObjectName(QStringLiteral("navigationBackButton"));
    m_back->setText(QStringLiteral("‹ 返回"));
    m_back->setTitleColor(Qt::white);
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_backAction)
            m_backAction();
    });
    applyAppearance();
    NavigationBarAppearance::onBackgroundChange(this, [this] { followBackground(); });
}

// A bar of an opaque colour covers what lies beneath it, which is then not drawn at all.
void NavigationBar::followBackground()
{
    setAttribute(Qt::WA_OpaquePaintEvent, NavigationBarAppearance::backgroundColor().alpha() == 255);
    update();
}

void NavigationBar::applyAppearance()
{
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, NavigationBarAppearance::titleColor());
    m_title->setPalette(p);
    m_title->setFont(NavigationBarAppearance::titleFont());
    layoutContents();
    followBackground();
}

QWidget* NavigationBar::buttonFor(BarButtonItem* item, const QString& objectName)
{
    if (!item)
        return nullptr;
    if (QWidget* custom = item->customView()) {
        custom->setParent(this);
        custom->show();
        return custom;
    }
    auto* button = new BarButton(this);
    button->setObjectName(item->objectName().isEmpty() ? objectName : item->objectName());
    button->setText(item->title());
    button->setIcon(item->image());
    button->setEnabled(item->isEnabled());
    button->setTitleColor(Qt::white);
    QPointer<BarButtonItem> guard(item);
    connect(button, &QToolButton::clicked, this, [guard] {
        if (guard)
            guard->trigger();
    });
    button->show();
    return button;
}

void NavigationBar::showItem(NavigationItem* item, bool showBack, std::function<void()> back)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_backAction = std::move(back);
    auto rebuild = [this, showBack] {
        // Custom views belong to their items; only buttons the bar made are deleted.
        for (QWidget* w : {m_left.data(), m_right.data()}) {
            if (w && qobject_cast<QToolButton*>(w) && w->parent() == this)
                w->deleteLater();
            else if (w)
                w->hide();
        }
        if (m_titleView && m_titleView != (m_item ? m_item->titleView() : nullptr))
            m_titleView->hide();
        m_left = m_item ? buttonFor(m_item->leftBarButtonItem(), QStringLiteral("leftBarButton")) : nullptr;
        m_right = m_item ? buttonFor(m_item->rightBarButtonItem(), QStringLiteral("rightBarButton")) : nullptr;
        m_titleView = m_item ? m_item->titleView() : nullptr;
        if (m_titleView) {
            m_titleView->setParent(this);
            m_titleView->show();
        }
        m_title->setText(m_item ? m_item->title() : QString());
        m_title->setVisible(!m_titleView);
        m_back->setVisible(showBack && !m_left && !(m_item && m_item->hidesBackButton()));
        layoutContents();
    };
    rebuild();
    if (item)
        connect(item, &NavigationItem::changed, this, rebuild);
}

void NavigationBar::layoutContents()
{
    const int top = ScreenProfile::statusBarHeight;
    const int h = height() - top;
    if (m_titleView)
        m_titleView->move((width() - m_titleView->width()) / 2, top + (h - m_titleView->height()) / 2);
    m_back->setGeometry(4, top + 4, 64, h - 8);
    if (m_left)
        m_left->move(8, top + (h - m_left->height()) / 2);
    if (m_right) {
        if (qobject_cast<QToolButton*>(m_right.data()))
            m_right->adjustSize();
        m_right->move(width() - m_right->width() - 8, top + (h - m_right->height()) / 2);
    }
    layoutTitle(top, h);
}

void NavigationBar::layoutTitle(int top, int h)
{
    // The title is centred on the bar when it fits between the side items, else moved towards
    // the roomier side, and cut with "…" when even the whole gap is too narrow.
    constexpr int gap = 6;
    int from = 60;
    int to = width() - 60;
    if (m_back->isVisibleTo(this))
        from = qMax(from, m_back->geometry().right() + 1 + gap);
    if (m_left && m_left->isVisibleTo(this))
        from = qMax(from, m_left->geometry().right() + 1 + gap);
    if (m_right && m_right->isVisibleTo(this))
        to = qMin(to, m_right->x() - gap);
    to = qMax(to, from);
    const int room = to - from;
    const int wanted = qMin(m_title->fontMetrics().horizontalAdvance(m_title->text()) + 2, room);
    const int x = qBound(from, (width() - wanted) / 2, to - wanted);
    m_title->setGeometry(x, top, wanted, h);
}

void NavigationBar::resizeEvent(QResizeEvent*)
{
    layoutContents();
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NavigationBarAppearance::backgroundColor());
    const QImage image = NavigationBarAppearance::backgroundImage();
    if (!image.isNull())
        painter.drawImage(rect(), image);
}
