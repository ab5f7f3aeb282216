#include "measure/SavedDataChooserPanel.h"

#include "measure/ChooseDatasCell.h"
#include "measure/ChooseUserCell.h"
#include "measure/SavedDataChoice.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {
constexpr int kReadingRowHeight = 33;
constexpr int kUserRowHeight = 65;
const QString kHint = QStringLiteral("    存储的数据找不到主人,请先勾选左边数据，再点击右边用户头像存储。");
}

SavedDataChooserPanel::SavedDataChooserPanel(QVariantList& readings, QList<int>& selectedRows,
                                             const QVariantList& users, QWidget* layer)
    : QWidget(layer), m_readings(readings), m_selected(selectedRows), m_users(users)
{
    setObjectName(QStringLiteral("chooseSavedDataView"));
    const int screenHeight = ScreenProfile::isFourInch() ? 568 : 480;
    setGeometry(20, (screenHeight - 405) / 2, 280, 405);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#chooseSavedDataView { background: white; border-radius: 10px; }"));

    QLabel* title = CommonHelp::createLabelWithFrame(QRectF(0, 0, 280, 45), QStringLiteral("存储数据分配"), Qt::black,
                                                     AppFont::font(16), this);
    title->setObjectName(QStringLiteral("chooserTitle"));
    title->setAlignment(Qt::AlignCenter);

    QWidget* band = CommonHelp::createViewWithFrame(QRectF(0, 45, 280, 45), QColor(240, 240, 240), this);
    QLabel* hint = CommonHelp::createLabelWithFrame(QRectF(20, 0, 240, 45), QString(), QColor(128, 128, 128),
                                                    AppFont::font(12), band);
    hint->setObjectName(QStringLiteral("chooserHint"));
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::RichText);
    hint->setText(QStringLiteral("<div style=\"line-height: 17px;\">%1</div>").arg(kHint.toHtmlEscaped().replace(
        QLatin1Char(' '), QStringLiteral("&nbsp;"))));

    const QColor theme = ThemeColor::gloablTextColor();
    m_chooseAll = CommonHelp::createButtonWithFrameAndTitle(QRectF(-10, 100, 100, 33), QStringLiteral("全选"),
                                                            QString(), [this] { chooseAll(); }, this, this);
    m_chooseAll->setObjectName(QStringLiteral("chooseAllButton"));
    m_chooseAll->setTitleColor(Qt::black);
    m_chooseAll->setTitleColor(theme, Button::State::Selected);
    m_chooseAll->setTitleFont(AppFont::font(13));
    m_chooseAll->setImage(ImageLibrary::imageNamed(QStringLiteral("common_notSelected.png")));
    m_chooseAll->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("common_selected.png")), theme),
                          Button::State::Selected);
    m_chooseAll->setAdjustsImageWhenHighlighted(false);
    m_chooseAll->setSelectedState(false);

    m_left = new TableView(TableView::Style::Plain, this);
    m_left->setObjectName(QStringLiteral("leftChooseDataTableView"));
    m_left->setGeometry(0, 133, 180, 227);
    m_right = new TableView(TableView::Style::Plain, this);
    m_right->setObjectName(QStringLiteral("rightChooseDataTableView"));
    m_right->setGeometry(180, 100, 100, 260);
    for (TableView* table : {m_left, m_right}) {
        table->setSeparatorsHidden(true);
        table->setStyleSheet(QStringLiteral("background: transparent;"));
        table->setDataSource(this);
        table->setDelegate(this);
    }
    CommonHelp::createViewWithFrame(QRectF(185, 90, 1, 270), QColor(223, 223, 223), this);
    CommonHelp::createViewWithFrame(QRectF(0, 359, 280, 1), QColor(128, 128, 128), this);
    Button* exit = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 360, 280, 45), QStringLiteral("退出并删除"),
                                                             QString(), [this] {
                                                                 if (onExit)
                                                                     onExit();
                                                             },
                                                             this, this);
    exit->setObjectName(QStringLiteral("exitAndDeleteButton"));
    exit->setTitleColor(Qt::black);
    exit->setTitleFont(AppFont::font(14));

    m_left->reloadData();
    m_right->reloadData();
}

void SavedDataChooserPanel::reloadReadings()
{
    m_left->reloadData();
}

int SavedDataChooserPanel::numberOfRows(TableView* table, int)
{
    if (table == m_left)
        return int(m_readings.size());
    if (table == m_right)
        return int(m_users.size());
    return 0;
}

int SavedDataChooserPanel::heightForRow(TableView* table, const IndexPath&)
{
    if (table == m_left)
        return kReadingRowHeight;
    if (table == m_right)
        return kUserRowHeight;
    return 0;
}

TableViewCell* SavedDataChooserPanel::cellForRow(TableView* table, const IndexPath& indexPath)
{
    if (table == m_left) {
        auto* cell = static_cast<ChooseDatasCell*>(table->dequeueReusableCell(QStringLiteral("ChooseDatasCell")));
        if (!cell)
            cell = new ChooseDatasCell;
        cell->setOneMeasurement(m_readings.value(indexPath.row).toMap());
        return cell;
    }
    auto* cell = static_cast<ChooseUserCell*>(table->dequeueReusableCell(QStringLiteral("ChooseUserCell")));
    if (!cell)
        cell = new ChooseUserCell;
    cell->setOneUser(m_users.value(indexPath.row).toMap());
    return cell;
}

void SavedDataChooserPanel::didSelectRow(TableView* table, const IndexPath& indexPath)
{
    if (table == m_left) {
        SavedDataChoice choice(m_readings, m_selected);
        if (!choice.tick(indexPath.row))
            m_chooseAll->setSelectedState(false);
        m_left->reloadData();
    } else if (table == m_right && onChooseUser) {
        onChooseUser(indexPath.row);
    }
}

void SavedDataChooserPanel::chooseAll()
{
    SavedDataChoice choice(m_readings, m_selected);
    m_chooseAll->setSelectedState(choice.chooseAll(m_chooseAll->isSelectedState()));
    m_left->reloadData();
}
