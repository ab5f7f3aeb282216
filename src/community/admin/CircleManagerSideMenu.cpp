#include "community/admin/CircleManagerSideMenu.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LayerShadow.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QColor kMenuGrey(250, 250, 250);
const QColor kMenuRule(223, 223, 223);

} // namespace

CircleManagerSideMenu::CircleManagerSideMenu(QWidget* page) : QWidget(page)
{
    setObjectName(QStringLiteral("myBackView"));
    setGeometry(page->rect());
    const int w = width();
    using CircleManagerMenu::panelWidth;
    m_panel = CommonHelp::createViewWithFrame(QRectF(w, 0, panelWidth, height()), kMenuGrey, this);
    m_panel->setObjectName(QStringLiteral("backView"));
    m_table = CommonHelp::createViewWithFrame(
        QRectF(w, CircleManagerMenu::tableTop, panelWidth, CircleManagerMenu::rowHeight * 3), kMenuGrey, this);
    m_table->setObjectName(QStringLiteral("myTableView"));
    m_table->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QStringList titles = CircleManagerMenu::titles();
    for (int row = 0; row < titles.size(); ++row)
        addRow(row, titles.at(row));

    m_signOut = new Button(m_panel);
    m_signOut->setObjectName(QStringLiteral("signOutButton"));
    m_signOut->setGeometry(30, ScreenProfile::height() - 200, 140, 30);
    m_signOut->setBackgroundColor(QColor(255, 102, 102));
    m_signOut->setTitle(QStringLiteral("注销"));
    m_signOut->setTitleColor(Qt::white);
    m_signOut->setTitleFont(AppFont::font(15));
    m_signOut->setCornerRadius(6);
    connect(m_signOut, &Button::clicked, this, &CircleManagerSideMenu::signOutTapped);
    m_signOut->show();
}

void CircleManagerSideMenu::addRow(int row, const QString& title)
{
    const int rowHeight = CircleManagerMenu::rowHeight;
    auto* cell = new QWidget(m_table);
    cell->setObjectName(QStringLiteral("menuRow_%1").arg(row));
    cell->setGeometry(0, rowHeight * row, CircleManagerMenu::panelWidth, rowHeight);
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(15, 0, 140, rowHeight), title, Qt::black, AppFont::font(14),
                                                     cell);
    label->setObjectName(QStringLiteral("menuTitle_%1").arg(row));
    CommonHelp::createImageViewWithFrame(QRectF(170, 13, 14, 14), QStringLiteral("common_gray_arrow.png"), cell)
        ->setContentMode(ImageView::ContentMode::Center);
    if (row < 2)
        CommonHelp::createViewWithFrame(QRectF(0, rowHeight - 1, CircleManagerMenu::panelWidth, 1), kMenuRule, cell);
    cell->show();
}

void CircleManagerSideMenu::slideIn()
{
    const int shift = CircleManagerMenu::panelWidth;
    Transition::animate(m_panel, "pos", m_panel->pos() - QPoint(shift, 0), Transition::duration(slideMilliseconds));
    Transition::animate(m_table, "pos", m_table->pos() - QPoint(shift, 0), Transition::duration(slideMilliseconds));
}

void CircleManagerSideMenu::close()
{
    if (m_closing)
        return;
    m_closing = true;
    const int w = width();
    QPointer<CircleManagerSideMenu> self(this);
    Transition::animate(m_table, "pos", QPoint(w, CircleManagerMenu::tableTop), Transition::duration(slideMilliseconds));
    Transition::animate(m_panel, "pos", QPoint(w, 0), Transition::duration(slideMilliseconds), [self] {
        if (self)
            self->deleteLater();
    });
}

void CircleManagerSideMenu::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void CircleManagerSideMenu::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed || m_closing)
        return;
    m_pressed = false;
    const std::optional<CircleManagerMenu::Row> row = CircleManagerMenu::rowAt(event->position(), width());
    close();
    if (row)
        emit rowChosen(*row);
}
