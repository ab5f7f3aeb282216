#include "measure/WvTableAlert.h"

#include "measure/ChooseUserCell.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LayerShadow.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TopLayer.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/PersonNames.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace {
constexpr double kMinimumHeight = 60;
constexpr int kColumns = 2;
constexpr int kColumnWidth = 100;
constexpr int kRowHeight = 80;

QFont boldFont(qreal points)
{
    QFont font = AppFont::font(points);
    font.setBold(true);
    return font;
}

// A cell that reports a tap, like a grid item.
class TappableCell : public WvTableAlert::Cell
{
public:
    TappableCell(std::function<void()> tap, QWidget* parent) : Cell(parent), m_tap(std::move(tap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()) && m_tap)
            m_tap();
    }

private:
    std::function<void()> m_tap;
};
} // namespace

WvTableAlert::Cell::Cell(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Cell"));
    resize(80, 100);
    backView = CommonHelp::createImageViewWithFrame(QRectF(2, 2, 60, 60), QString(), this);
    headView = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 55, 55), QString(), backView);
    userImageView = CommonHelp::createImageViewWithFrame(QRectF(5, 5, 45, 45), QString(), backView);
    userImageView->setObjectName(QStringLiteral("userImageView"));
    userImageView->setContentMode(ImageView::ContentMode::AspectFill);
    userImageView->setCornerRadius(45 / 2.0);
    userImageView->setMasksToBounds(true);
    userImageView->setBorderWidth(1);
    registeredImageView = CommonHelp::createImageViewWithFrame(QRectF(40, 40, 14, 14),
                                                               QStringLiteral("user_registered.png"), backView);
    registeredImageView->hide();
    label = CommonHelp::createLabelWithFrame(QRectF(0, 58, 55, 22), QString(), Qt::black, AppFont::font(12), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: white;"));
    deleteimg = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 20, 20), QString(), backView);
    deleteimg->hide();
}

WvTableAlert* WvTableAlert::tableAlertWithTitle(const QString& title, const QString& cancelButtonTitle,
                                                RowsBlock numberOfRows, CellsBlock cells)
{
    return new WvTableAlert(title, cancelButtonTitle, std::move(numberOfRows), std::move(cells));
}

WvTableAlert::WvTableAlert(const QString& title, const QString& cancelButtonTitle, RowsBlock numberOfRows,
                           CellsBlock cells)
    : m_title(title), m_cancelButtonTitle(cancelButtonTitle), m_numberOfRows(std::move(numberOfRows)),
      m_cells(std::move(cells))
{
    if (!m_numberOfRows || !m_cells)
        throw std::invalid_argument("rowsBlock and cellsBlock Error: These blocks MUST NOT be nil");
    setObjectName(QStringLiteral("WvTableAlert"));
    setHeight(kMinimumHeight);
    AllUserDicToArray(m_cells(this, std::nullopt));
}

WvTableAlert::~WvTableAlert() = default;

void WvTableAlert::configureSelectionBlock(SelectionBlock selection, CompletionBlock completion)
{
    m_selectionBlock = std::move(selection);
    m_completionBlock = std::move(completion);
}

void WvTableAlert::setHeight(double height)
{
    m_height = height > kMinimumHeight ? height : kMinimumHeight;
}

void WvTableAlert::AllUserDicToArray(const QStringList& ids)
{
    m_dataSource.clear();
    DBUser users;
    for (const QString& id : ids) {
        const QVariantMap user = users.findWithUid(id);
        const int type = NumberText::intValue(user.value(QStringLiteral("usertype")));
        const QString name = type != 0 && type != 2
                                 ? user.value(QStringLiteral("remark")).toString()
                                 : PersonNames::shownName(user.value(QStringLiteral("serverID")),
                                                                      user.value(QStringLiteral("account_name")).toString());
        // The row id goes with the entry: the person is found by it, not by the name shown.
        m_dataSource.append(QVariantMap{{QStringLiteral("id"), user.value(QStringLiteral("id"))},
                                        {QStringLiteral("avatar"), user.value(QStringLiteral("avatar"))},
                                        {QStringLiteral("nick_name"), name},
                                        {QStringLiteral("gender"), user.value(QStringLiteral("gender"))},
                                        {QStringLiteral("usertype"), user.value(QStringLiteral("usertype"))}});
    }
}

void WvTableAlert::show()
{
    createBackgroundView();
    m_labelCurrentTimeTitle = 10;
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &WvTableAlert::tickDown);
    m_timer->start();
}

void WvTableAlert::createBackgroundView()
{
    TopLayer::place(this);
    m_cellSelected = false;
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#WvTableAlert { background: rgba(0, 0, 0, 64); }"));

    m_alertBg = new QWidget(this);
    m_alertBg->setObjectName(QStringLiteral("alertBg"));
    m_alertBg->setAttribute(Qt::WA_StyledBackground);
    m_alertBg->setStyleSheet(QStringLiteral("#alertBg { background: white; border-radius: 5px; }"));
    m_alertBg->setGeometry(int((ScreenProfile::width - 280) / 2), int((ScreenProfile::height() - m_height) / 2), 280,
                           int(m_height + 14));

    CommonHelp::createImageViewWithFrame(QRectF(50, 10, 35, 35), QStringLiteral("57.png"), m_alertBg);
    m_titleLabel = CommonHelp::createLabelWithFrame(QRectF(60, 16, 195, 22), m_title, Qt::black, boldFont(18), m_alertBg);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    LayerShadow::apply(m_titleLabel, Qt::black, QPointF(0, -1), 0.75, 0);
    QWidget* line = CommonHelp::createViewWithFrame(QRectF(10, 53, 265, 1), QColor(0, 0, 0, 51), m_alertBg);
    line->setObjectName(QStringLiteral("titleLine"));
    QLabel* weight = CommonHelp::createLabelWithFrame(
        QRectF(140, 55, 140, 20),
        Localizable::text(QStringLiteral("WvTableAlert_weight")) + NumberText::format("%.1f kg", m_numberOfRows(0)),
        QColor(0, 0, 0, 77), AppFont::font(12), m_alertBg);
    weight->setObjectName(QStringLiteral("weightLabel"));

    const int gridTop = 16 + 22 + 25 + 12;
    buildGrid();
    m_table->setGeometry(50, gridTop, 180, int(std::max(0.0, m_height - 105)));

    m_cancelButton = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(50, m_table->geometry().bottom() + 1 + 5, 180, 34), m_cancelButtonTitle, QString(),
        [this] { dismissTableAlert(); }, this, m_alertBg);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setTitleColor(Qt::white);
    m_cancelButton->setTitleFont(boldFont(17));
    m_cancelButton->setBackgroundColor(QColor(0, 0, 0, 51));
    m_cancelButton->setCornerRadius(5);
    LayerShadow::apply(m_cancelButton, Qt::black, QPointF(0, -1), 0.25, 0);

    QWidget::show();
    raise();
}

void WvTableAlert::buildGrid()
{
    auto* scroll = new QScrollArea(m_alertBg);
    scroll->setObjectName(QStringLiteral("table"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; border-radius: 6px; }"));
    auto* grid = new QWidget;
    const int count = int(m_dataSource.size());
    const int rows = (count + kColumns - 1) / kColumns;
    grid->resize(kColumns * kColumnWidth, rows * kRowHeight);
    m_gridCells.clear();
    for (int k = 0; k < count; ++k) {
        const QVariantMap entry = m_dataSource.at(k).toMap();
        auto* cell = new TappableCell([this, k] { tapUser(k); }, grid);
        cell->move((k % kColumns) * kColumnWidth, (k / kColumns) * kRowHeight);
        cell->label->setText(entry.value(QStringLiteral("nick_name")).toString());
        ChooseUserCell::showHeadImage(cell->userImageView, entry);
        m_gridCells.append(cell);
    }
    scroll->setWidget(grid);
    m_table = scroll;
}

WvTableAlert::Cell* WvTableAlert::cellAt(int row, int column) const
{
    return m_gridCells.value(row * kColumns + column);
}

void WvTableAlert::tapUser(int position)
{
    if (position < 0 || position >= m_dataSource.size())
        return;
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    const QString id = m_dataSource.at(position).toMap().value(QStringLiteral("id")).toString();
    const QVariantMap user = DBUser().findWithUid(id);
    // A row that is gone leaves the current user as it is.
    if (!id.isEmpty() && user.value(QStringLiteral("id")).toString() == id)
        QuenvarUserDefault::SaveCurrentUser(user);
    dismissTableAlert();
    if (m_selectionBlock)
        m_selectionBlock(unsigned(position));
}

void WvTableAlert::tickDown()
{
    --m_labelCurrentTimeTitle;
    if (m_labelCurrentTimeTitle < 0) {
        if (m_timer)
            m_timer->stop();
        dismissTableAlert();
        return;
    }
    if (m_cancelButton)
        m_cancelButton->setTitle(Localizable::text(QStringLiteral("cancel"))
                                 + NumberText::format("（%d）", m_labelCurrentTimeTitle));
}

void WvTableAlert::dismissTableAlert()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (m_timer)
        m_timer->stop();
    hide();
    deleteLater();
    if (m_completionBlock && !m_cellSelected)
        m_completionBlock();
}
