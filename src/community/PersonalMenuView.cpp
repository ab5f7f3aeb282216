#include "community/PersonalMenuView.h"

#include "community/rules/PersonalMenuRows.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Transition.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kMenuWidth = 200;
constexpr int kClosedX = 200;
// The content runs this much past the column, so the column can be scrolled.
constexpr int kOverscroll = 270;

} // namespace

const QStringList& PersonalMenuView::entries()
{
    static const QStringList list{QStringLiteral("好友动态"), QStringLiteral("我的话题"), QStringLiteral("我的收藏"),
                                  QStringLiteral("我要加盟"), QStringLiteral("须知声明"), QString()};
    return list;
}

PersonalMenuView::PersonalMenuView(bool redPoint, int height, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myBackView"));
    setGeometry(kClosedX, 0, 320, height);

    CommonHelp::createImageViewWithFrame(QRectF(110, 0, 10, height), QStringLiteral("zazAzozuv_main_myTableViewShadow.png"),
                                         this)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_column = new ScrollView(this);
    m_column->setObjectName(QStringLiteral("myTableView"));
    m_column->setGeometry(320 - kMenuWidth, 0, kMenuWidth, height);
    m_column->setBackgroundColor(PageBackground::grey);
    m_column->setShowsVerticalScrollIndicator(false);
    m_column->setScrollDelegate(this);
    m_column->setContentSize(QSize(kMenuWidth, height + kOverscroll));
    m_column->installEventFilter(this);
    m_column->contentView()->installEventFilter(this);
    for (int row = 0; row < entries().size(); ++row)
        addRow(row, redPoint);
    m_column->show();
}

void PersonalMenuView::addRow(int row, bool redPoint)
{
    const int top = int(PersonalMenuRows::headerHeight + PersonalMenuRows::rowHeight * row);
    auto* cell = new QWidget(m_column->contentView());
    cell->setObjectName(QStringLiteral("menuRow_%1").arg(row));
    cell->setGeometry(0, top, kMenuWidth, int(PersonalMenuRows::rowHeight));
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    CommonHelp::createViewWithFrame(QRectF(15, PersonalMenuRows::rowHeight - 1, kMenuWidth - 15, 1), QColor(223, 223, 223),
                                    cell);
    const QString entry = entries().at(row);
    if (!entry.isEmpty()) {
        CommonHelp::createImageViewWithFrame(QRectF(15, 10, 20, 20), QStringLiteral("zazAzozuv_main_my_%1.png").arg(row),
                                             cell);
        QLabel* text =
            CommonHelp::createLabelWithFrame(QRectF(45, 0, 110, 40), entry, Qt::black, AppFont::font(14), cell);
        text->setObjectName(QStringLiteral("menuText_%1").arg(row));
        CommonHelp::createImageViewWithFrame(QRectF(170, 13, 14, 14), QStringLiteral("common_gray_arrow.png"), cell)
            ->setContentMode(ImageView::ContentMode::Center);
        if (row == 0 && redPoint) {
            QWidget* point = CommonHelp::createViewWithFrame(QRectF(110, 18, 6, 6), QColor(255, 102, 102), cell);
            point->setObjectName(QStringLiteral("menuRedPoint"));
        }
    }
    cell->show();
}

void PersonalMenuView::slideIn()
{
    Transition::animate(this, "pos", QPoint(0, 0), Transition::duration(slideMilliseconds));
}

void PersonalMenuView::slideOut()
{
    m_closing = true;
    QPointer<PersonalMenuView> self(this);
    Transition::animate(this, "pos", QPoint(kClosedX, 0), Transition::duration(slideMilliseconds), [self] {
        if (self && self->m_closing)
            self->deleteLater();
    });
}

void PersonalMenuView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void PersonalMenuView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pressed)
        tapAt(event->position());
    m_pressed = false;
}

bool PersonalMenuView::eventFilter(QObject* watched, QEvent* event)
{
    // The column's own tap report carries no point: keep where the finger went down.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint inMenu = widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        m_columnPress = inMenu;
    }
    return QWidget::eventFilter(watched, event);
}

void PersonalMenuView::scrollViewTapped(ScrollView*)
{
    tapAt(m_columnPress);
}

void PersonalMenuView::tapAt(const QPointF& pointInMenu)
{
    if (m_closing)
        return;
    const std::optional<int> row = PersonalMenuRows::rowAt(
        pointInMenu, m_column->contentOffset().y(), entries().size());
    // Close first: the chosen page is pushed while the menu slides away.
    slideOut();
    if (row)
        emit rowChosen(*row);
}
