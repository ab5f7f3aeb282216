#include "diet/submissions/DietAndSportsAddRawMaterialsViewController.h"

#include "diet/rules/RawMaterialEntry.h"
#include "diet/submissions/SubmissionFormRows.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

const QString kRawMaterialCell = QStringLiteral("UITableViewCell");

} // namespace

DietAndSportsAddRawMaterialsViewController::DietAndSportsAddRawMaterialsViewController(
    std::shared_ptr<QVariantList> rawMaterials, QWidget* parent)
    : QuenvarBaseViewController(parent), m_materials(std::move(rawMaterials))
{
    setObjectName(QStringLiteral("DietAndSportsAddRawMaterialsViewController"));
    if (!m_materials)
        m_materials = std::make_shared<QVariantList>();
}

void DietAndSportsAddRawMaterialsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("原材料"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(230, 230, 230));
    setPalette(colors);

    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    auto* holder = new QWidget;
    holder->resize(44, 44);
    m_saveButton = new Button(holder);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setGeometry(0, 0, 44, 44);
    m_saveButton->setTitle(QStringLiteral("保存"));
    m_saveButton->setTitleColor(Qt::white);
    m_saveButton->setTitleFont(AppFont::font(18));
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(holder, this));

    m_nameField = addFieldRow(20, QStringLiteral("名称"), QStringLiteral("输入名称"), QStringLiteral("nameTextField"));
    m_valueField = addFieldRow(60, QStringLiteral("份量"), QStringLiteral("输入份量"), QStringLiteral("valueTextField"));
    m_valueField->setKeyboardType(TextField::KeyboardType::NumberPad);
    CommonHelp::createLabelWithFrame(QRectF(260, 0, 60, 30), QStringLiteral("克"), Qt::black, AppFont::font(15),
                                     m_valueField->parentWidget());

    m_addButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(70, 110, 180, 30), QStringLiteral("添加"),
                                                            QString(), [this] { add(); }, this, this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setBackgroundColor(QColor(255, 102, 102));
    m_addButton->setTitleColor(Qt::white);
    m_addButton->setTitleFont(AppFont::font(15));
    m_addButton->setCornerRadius(5);

    CommonHelp::createLabelWithFrame(QRectF(20, 150, 100, 30), QStringLiteral("已添加材料"), Qt::black,
                                     AppFont::font(15), this);
    CommonHelp::createViewWithFrame(QRectF(20, 180, 300, 1), QColor(223, 223, 223), this);
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("materialsTable"));
    m_table->setGeometry(20, 181, 280, ScreenProfile::height() - 275);
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    m_table->reloadData();
}

TextField* DietAndSportsAddRawMaterialsViewController::addFieldRow(int y, const QString& title,
                                                                   const QString& placeholder, const QString& objectName)
{
    QWidget* band = CommonHelp::createViewWithFrame(QRectF(0, y, 320, 30), QColor(240, 240, 240), this);
    CommonHelp::createLabelWithFrame(QRectF(20, 0, 80, 30), title, Qt::black, AppFont::font(15), band);
    auto* field = new TextField(band);
    field->setObjectName(objectName);
    field->setGeometry(100, 0, 160, 30);
    field->setFont(AppFont::font(14));
    field->setPlaceholder(placeholder, SubmissionFormRows::hintColor());
    field->setCursorColor(ThemeColor::gloablTextColor());
    field->setClearButtonEnabled(true);
    field->show();
    return field;
}

TableViewCell* DietAndSportsAddRawMaterialsViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    TableViewCell* cell = table->dequeueReusableCell(kRawMaterialCell);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kRawMaterialCell);
        cell->setSelectable(false);
        for (QLabel* label : {cell->textLabel(), cell->detailTextLabel()}) {
            label->setFont(AppFont::font(15));
            SubmissionFormRows::setTextColor(label, Qt::black);
        }
    }
    const QVariantMap material = m_materials->value(indexPath.row).toMap();
    cell->textLabel()->setText(material.value(QStringLiteral("name")).toString());
    cell->detailTextLabel()->setText(material.value(QStringLiteral("value")).toString() + QStringLiteral(" 克"));
    return cell;
}

void DietAndSportsAddRawMaterialsViewController::scrollViewTapped(ScrollView*)
{
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void DietAndSportsAddRawMaterialsViewController::add()
{
    const QString name = m_nameField->text();
    const QString weight = m_valueField->text();
    if (const std::optional<QString> refusal = RawMaterialEntry::refusal(name, weight)) {
        CommonHelp::alertWithMessage(*refusal);
        return;
    }
    m_materials->append(RawMaterialEntry::record(name, weight));
    m_table->reloadData();
    m_nameField->clear();
    m_valueField->clear();
}

void DietAndSportsAddRawMaterialsViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void DietAndSportsAddRawMaterialsViewController::save()
{
    if (m_delegate)
        m_delegate->refreshRawMaterials(*m_materials);
    back();
}

void DietAndSportsAddRawMaterialsViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    // Nothing is edited until the user taps a field: a field the window gave the focus to as
    // it showed would bring the keyboard up unasked.
    scrollViewTapped(nullptr);
}
