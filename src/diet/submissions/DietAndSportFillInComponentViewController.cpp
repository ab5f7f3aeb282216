#include "diet/submissions/DietAndSportFillInComponentViewController.h"

#include "diet/rules/NutrientComponents.h"
#include "diet/submissions/FillInComponentCell.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"

namespace {

const QString kNutrientCellIdentifier = QStringLiteral("FillInComponentCell");

} // namespace

DietAndSportFillInComponentViewController::DietAndSportFillInComponentViewController(
    const QVariantList& partNutrientComponents, QWidget* parent)
    : QuenvarBaseViewController(parent), m_rows(NutrientComponents::merged(partNutrientComponents))
{
    setObjectName(QStringLiteral("DietAndSportFillInComponentViewController"));
}

void DietAndSportFillInComponentViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("营养成分"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(colors);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    const int H = ScreenProfile::height();
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("nutrientTable"));
    m_table->setGeometry(0, 0, 320, H - 164);
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setSeparatorsHidden(true);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    m_table->reloadData();

    m_sure = CommonHelp::createButtonWithFrameAndTitle(QRectF(70, H - 124, 180, 40), QStringLiteral("确定"), QString(),
                                                       [this] { sure(); }, this, this);
    m_sure->setObjectName(QStringLiteral("sureButton"));
    m_sure->setBackgroundColor(QColor(255, 102, 102));
    m_sure->setTitleColor(Qt::white);
    m_sure->setTitleFont(AppFont::font(17));
    m_sure->setCornerRadius(5);
}

int DietAndSportFillInComponentViewController::heightForRow(TableView*, const IndexPath&)
{
    return NutrientComponents::rowHeight;
}

TableViewCell* DietAndSportFillInComponentViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<FillInComponentCell*>(table->dequeueReusableCell(kNutrientCellIdentifier));
    if (!cell) {
        cell = new FillInComponentCell(kNutrientCellIdentifier);
        connect(cell, &FillInComponentCell::valueEdited, this, &DietAndSportFillInComponentViewController::keep);
        connect(cell, &FillInComponentCell::beganEditing, this, &DietAndSportFillInComponentViewController::beganEditing);
    }
    cell->setAutoFillBackground(indexPath.row % 2 == 0);
    QPalette colors = cell->palette();
    colors.setColor(QPalette::Window, Qt::white);
    cell->setPalette(colors);
    cell->setOneNutrientComponent(m_rows.value(indexPath.row).toMap(), indexPath.row);
    return cell;
}

void DietAndSportFillInComponentViewController::keep(int row, const QString& value)
{
    // Kept as typed, so a row scrolled away and back shows it again and "确定" still finds it.
    if (row < 0 || row >= m_rows.size())
        return;
    QVariantMap record = m_rows.at(row).toMap();
    record.insert(QStringLiteral("value"), value);
    m_rows[row] = record;
}

void DietAndSportFillInComponentViewController::beganEditing(int row)
{
    if (const std::optional<int> offset = NutrientComponents::editingOffset(row))
        m_table->setContentOffset(QPointF(0, *offset), true);
}

void DietAndSportFillInComponentViewController::endTextFieldEdit()
{
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void DietAndSportFillInComponentViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void DietAndSportFillInComponentViewController::sure()
{
    endTextFieldEdit();
    if (m_delegate)
        m_delegate->refreshNutrientCompoent(NutrientComponents::filled(m_rows));
    back();
}

void DietAndSportFillInComponentViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    // Nothing is edited until the user taps a field: a field the window gave the focus to as
    // it showed would bring the keyboard up unasked.
    endTextFieldEdit();
}
