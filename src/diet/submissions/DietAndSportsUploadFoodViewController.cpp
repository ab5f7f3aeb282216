#include "diet/submissions/DietAndSportsUploadFoodViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/FoodHeatInput.h"
#include "diet/rules/HeatGrades.h"
#include "diet/rules/ManualRecordWriteBack.h"
#include "diet/rules/SubmissionSectionStack.h"
#include "diet/submissions/SubmissionCategories.h"
#include "diet/submissions/SubmissionFormRows.h"
#include "diet/submissions/SubmissionListSection.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/SubmissionPictureBlock.h"
#include "diet/submissions/TappableLabel.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace Rows = SubmissionFormRows;

namespace {

constexpr int kFoodExplainHeight = 130;
constexpr int kFoodPictureHeight = 100;
const QString kFoodExplain = QStringLiteral(
    "    可爱的吃货们，如果您有家传秘方或者发明创造，欢迎跟广大吃货们分享。填写下方内容（带*号为必填项），"
    "我们品尝通过后会加入到食物库中，如果您愿意让更多的人认识您，您还可以留下您的芳名哦！");

QColor chosenFoodTypeColor()
{
    QColor color = ThemeColor::gloablTextColor();
    color.setAlphaF(0.2);
    return color;
}

QString nutrientRowDetail(const QVariantMap& item)
{
    return item.value(QStringLiteral("value")).toString() + item.value(QStringLiteral("unit")).toString();
}

QString materialRowDetail(const QVariantMap& item)
{
    return item.value(QStringLiteral("value")).toString() + QStringLiteral("克");
}

} // namespace

DietAndSportsUploadFoodViewController::DietAndSportsUploadFoodViewController(const QVariantMap& oneManuallyAddRecord,
                                                                             int row, const QString& foodId,
                                                                             QWidget* parent)
    : SubmissionFormViewController(oneManuallyAddRecord, row, foodId, parent),
      m_opened(FoodSubmissionEntries::filled(oneManuallyAddRecord)),
      m_rawMaterials(std::make_shared<QVariantList>())
{
    setObjectName(QStringLiteral("DietAndSportsUploadFoodViewController"));
    setTitle(QStringLiteral("上传食物"));
}

DietAndSportsUploadFoodViewController::~DietAndSportsUploadFoodViewController() = default;

void DietAndSportsUploadFoodViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    buildFrame(750, QColor(230, 230, 230));
    addExplainLabel();
    addPictureBlock(QRect(0, kFoodExplainHeight, 320, kFoodPictureHeight));
    addFoodNameView();
    addTypeView();
    addFoodCategoryView();
    addHeatGradeView();
    addHeatView();
    addNutrientComponentView();
    addFoodExplainView();
    addSignYourNameView();
    addSaveButtonAndUploadButton();
    refreshViewWithRecord();
}

void DietAndSportsUploadFoodViewController::addExplainLabel()
{
    Rows::addExplainBlock(scrollView()->contentView(), kFoodExplainHeight, 13, kFoodExplain, QColor(230, 230, 230));
}

void DietAndSportsUploadFoodViewController::addFoodNameView()
{
    m_nameRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("foodNameView"));
    Rows::addRequiredSign(m_nameRow);
    Rows::addTitle(m_nameRow, QStringLiteral("食物名称"));
    addNameField(m_nameRow, QStringLiteral("foodNameTextField"));
    Rows::addLine(m_nameRow, 20);
}

void DietAndSportsUploadFoodViewController::addTypeView()
{
    m_typeRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("foodTypeView"));
    Rows::addRequiredSign(m_typeRow);
    Rows::addTitle(m_typeRow, QStringLiteral("食物类别"));
    auto typeButton = [this](int x, const QString& title, const char* name, std::function<void()> action) {
        Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(x, 7.5, 80, 20), title, QString(),
                                                                   std::move(action), this, m_typeRow);
        button->setObjectName(QLatin1String(name));
        button->setTitleColor(Qt::black);
        button->setTitleFont(AppFont::font(15));
        button->setCornerRadius(5);
        return button;
    };
    m_singleButton = typeButton(100, QStringLiteral("原材料"), "rawMaterialsTypeButton", [this] { clickRawMaterials(); });
    m_dishButton = typeButton(210, QStringLiteral("菜肴"), "dishTypeButton", [this] { clickDish(); });
    Rows::addLine(m_typeRow, 20);
}

void DietAndSportsUploadFoodViewController::addFoodCategoryView()
{
    m_categoryRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("foodCategoryView"));
    Rows::addRequiredSign(m_categoryRow);
    Rows::addTitle(m_categoryRow, QStringLiteral("食物分类"));
    m_categoryLabel = Rows::addValueLabel(m_categoryRow, QStringLiteral("选择分类"), 175, QStringLiteral("categoryLabel"));
    connect(m_categoryLabel, &TappableLabel::tapped, this, [this] { chooseCategory(); });
    Rows::addArrow(m_categoryRow, QStringLiteral("common_gray_arrow_big.png"));
    Rows::addLine(m_categoryRow, 0);
}

void DietAndSportsUploadFoodViewController::addHeatGradeView()
{
    m_gradeRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("heatGradeView"));
    Rows::addTitle(m_gradeRow, QStringLiteral("热量等级"));
    m_gradeLabel = Rows::addValueLabel(m_gradeRow, QStringLiteral("选择等级"), 175, QStringLiteral("heatGradeLabel"));
    connect(m_gradeLabel, &TappableLabel::tapped, this, [this] { chooseHeatGrade(); });
    m_gradeImage = CommonHelp::createImageViewWithFrame(QRectF(140, 6.5, 22, 22), QString(), m_gradeRow);
    m_gradeImage->setObjectName(QStringLiteral("heatGradeImage"));
    m_gradeImage->hide();
    Rows::addArrow(m_gradeRow, QStringLiteral("common_gray_arrow_big.png"));
    Rows::addLine(m_gradeRow, 20);
}

void DietAndSportsUploadFoodViewController::addHeatView()
{
    m_heatRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("heatView"));
    Rows::addRequiredSign(m_heatRow);
    Rows::addTitle(m_heatRow, QStringLiteral("热量"));
    m_heatField = Rows::addHeatField(m_heatRow, 135, ThemeColor::gloablTextColor());
    m_heatField->setChangeVeto([this](int start, int length, const QString& replacement) {
        if (FoodHeatInput::admits(m_heatField->text(), start, length, replacement))
            return true;
        CommonHelp::alertWithMessage(FoodHeatInput::limitText());
        return false;
    });
    connect(m_heatField, &TextField::beganEditing, this, [this] {
        scrollView()->setContentOffset(QPointF(0, qMax(0, m_heatRow->geometry().bottom() + 1 - 260)));
    });
    CommonHelp::createLabelWithFrame(QRectF(240, 0, 80, Rows::rowHeight), QStringLiteral("kcal/100克"), Qt::black,
                                     AppFont::font(15), m_heatRow);
    Rows::addLine(m_heatRow, 0);
}

void DietAndSportsUploadFoodViewController::addNutrientComponentView()
{
    m_nutrientRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("nutrientComponentView"));
    Rows::addTitle(m_nutrientRow, QStringLiteral("营养成分"));
    m_nutrientLabel = Rows::addValueLabel(m_nutrientRow, QStringLiteral("填写成分"), 110, QStringLiteral("nutrientLabel"));
    connect(m_nutrientLabel, &TappableLabel::tapped, this, [this] { fillInComponent(); });
    CommonHelp::createLabelWithFrame(QRectF(220, 0, 60, Rows::rowHeight), QStringLiteral("每100克"), Qt::black,
                                     AppFont::font(15), m_nutrientRow);
    Rows::addArrow(m_nutrientRow, QStringLiteral("common_gray_arrow_big.png"));
    Rows::addLine(m_nutrientRow, 0);
    m_nutrientList = new SubmissionListSection(m_nutrientRow, QStringLiteral("NutrientComponentTableView"), nutrientRowDetail);
    connect(m_nutrientList, &SubmissionListSection::heightChanged, this, [this] { relayout(); });
}

TextView* DietAndSportsUploadFoodViewController::addTextView(QWidget* row, const QString& hint, const QString& objectName)
{
    TextView* view = Rows::addTextView(row, hint, objectName);
    view->setDelegate(this);
    return view;
}

void DietAndSportsUploadFoodViewController::addFoodExplainView()
{
    m_descriptionRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("foodExplainView"));
    Rows::addRequiredSign(m_descriptionRow);
    Rows::addTitle(m_descriptionRow, QStringLiteral("食物说明"));
    m_descriptionView = addTextView(m_descriptionRow, QStringLiteral("简单描述您的食物"), QStringLiteral("foodExplainTextView"));
}

void DietAndSportsUploadFoodViewController::addDishSections()
{
    m_materialsRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("rawMaterialsView"));
    Rows::addTitle(m_materialsRow, QStringLiteral("原材料"));
    m_materialsLabel = Rows::addValueLabel(m_materialsRow, QStringLiteral("罗列材料"), 175, QStringLiteral("rawMaterialsLabel"));
    connect(m_materialsLabel, &TappableLabel::tapped, this, [this] { chooseRawMaterials(); });
    Rows::addArrow(m_materialsRow, QStringLiteral("common_gray_arrow_big.png"));
    m_materialsList = new SubmissionListSection(m_materialsRow, QStringLiteral("RawMaterialsTableView"), materialRowDetail);

    m_methodRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("cookMethodView"));
    Rows::addLine(m_methodRow, 20, 0);
    Rows::addTitle(m_methodRow, QStringLiteral("做法"));
    m_methodView = addTextView(m_methodRow, QStringLiteral("展示做法"), QStringLiteral("cookMethodTextView"));

    // The saved dish entries are read once, when the dish sections are first built.
    *m_rawMaterials = m_opened.rawMaterials;
    m_materialsList->setItems(*m_rawMaterials);
    if (m_opened.methodEdited)
        m_methodView->setText(m_opened.method);
    connect(m_materialsList, &SubmissionListSection::heightChanged, this, [this] { relayout(); });
}

void DietAndSportsUploadFoodViewController::addSignYourNameView()
{
    m_showNameRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("signYourNameView"));
    m_switch = Rows::addShowNameSwitch(m_showNameRow, 2);
    connect(m_switch, &Switch::valueChanged, this, [this](bool on) { m_showName = on; });
}

void DietAndSportsUploadFoodViewController::addSaveButtonAndUploadButton()
{
    m_saveButton = Rows::addFormButton(scrollView()->contentView(), 20, false, QStringLiteral("saveButton"));
    m_uploadButton = Rows::addFormButton(scrollView()->contentView(), 180, true, QStringLiteral("uploadButton"));
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { saveFood(); });
    connect(m_uploadButton, &QAbstractButton::clicked, this, [this] { uploadFood(); });
}

void DietAndSportsUploadFoodViewController::refreshViewWithRecord()
{
    nameField()->setText(m_opened.name);
    if (!m_opened.pictureUrl.isEmpty())
        pictureBlock()->showSavedPicture(m_opened.pictureUrl);
    m_foodType = m_opened.foodType;
    m_categoryId = m_opened.categoryId;
    if (m_categoryId != 0) {
        m_categoryName = m_opened.categoryName;
        Rows::showValue(m_categoryLabel, m_categoryName);
    }
    m_heatGrade = m_opened.heatGrade;
    refreshHeatGradeView();
    m_heatField->setText(m_opened.heat);
    m_nutrientList->setItems(m_opened.nutrients);
    if (m_opened.descriptionEdited)
        m_descriptionView->setText(m_opened.description);
    m_showName = m_opened.showName;
    m_switch->setOn(m_showName);
    if (m_foodType == QLatin1String("1"))
        clickDish();
    else
        clickRawMaterials();
}

void DietAndSportsUploadFoodViewController::refreshHeatGradeView()
{
    if (!HeatGrades::isGrade(m_heatGrade)) {
        Rows::showHint(m_gradeLabel, QStringLiteral("选择等级"));
        m_gradeImage->hide();
        return;
    }
    Rows::showValue(m_gradeLabel, HeatGrades::text(m_heatGrade));
    m_gradeImage->setImage(ImageLibrary::imageNamed(HeatGrades::imageName(m_heatGrade)));
    m_gradeImage->show();
}

void DietAndSportsUploadFoodViewController::relayout()
{
    if (!m_showNameRow)
        return;
    const bool dish = m_foodType == QLatin1String("1") && m_materialsRow;
    using Section = SubmissionSectionStack::Section;
    const int gap = SubmissionSectionStack::sectionGap;
    QList<QWidget*> rows{m_nameRow, m_typeRow, m_categoryRow, m_gradeRow, m_heatRow, m_nutrientRow, m_descriptionRow};
    QList<Section> sections{{Rows::rowHeight, 0, true},
                            {Rows::rowHeight, 0, true},
                            {Rows::rowHeight, 0, true},
                            {Rows::rowHeight, gap, true},
                            {Rows::rowHeight, 0, true},
                            {m_nutrientList->height(), gap, true},
                            {Rows::textSectionHeight(m_descriptionView), gap, true}};
    if (m_materialsRow) {
        rows << m_materialsRow << m_methodRow;
        sections << Section{m_materialsList->height(), gap, dish}
                 << Section{Rows::textSectionHeight(m_methodView), 0, dish};
        m_materialsRow->setVisible(dish);
        m_methodRow->setVisible(dish);
    }
    rows << m_showNameRow;
    sections << Section{Rows::rowHeight, gap, true};
    const SubmissionSectionStack::Placement placement =
        SubmissionSectionStack::place(kFoodExplainHeight + kFoodPictureHeight, sections);
    for (int index = 0; index < rows.size(); ++index)
        rows.at(index)->setGeometry(0, placement.tops.at(index), 320, sections.at(index).height);
    m_descriptionView->resize(180, m_descriptionRow->height());
    if (m_methodView)
        m_methodView->resize(180, m_methodRow->height());
    m_saveButton->move(20, placement.buttonsTop);
    m_uploadButton->move(180, placement.buttonsTop);
    scrollView()->setContentSize(QSize(320, placement.contentHeight));
}

void DietAndSportsUploadFoodViewController::setType(const QString& type)
{
    const bool dish = type == QLatin1String("1");
    m_dishButton->setBackgroundColor(dish ? chosenFoodTypeColor() : QColor(Qt::transparent));
    m_singleButton->setBackgroundColor(dish ? QColor(Qt::transparent) : chosenFoodTypeColor());
    if (m_foodType != type) {
        // A category belongs to its type's list.
        m_categoryId = 0;
        m_categoryName.clear();
        Rows::showHint(m_categoryLabel, QStringLiteral("选择分类"));
    }
    m_foodType = type;
    if (dish && !m_materialsRow)
        addDishSections();
    relayout();
}

void DietAndSportsUploadFoodViewController::clickRawMaterials()
{
    setType(QStringLiteral("0"));
}

void DietAndSportsUploadFoodViewController::clickDish()
{
    setType(QStringLiteral("1"));
}

void DietAndSportsUploadFoodViewController::chooseCategory()
{
    endEdit();
    const QString type = m_foodType;
    const PickerKind kind = type == QLatin1String("1") ? PickerKind::DishCategories : PickerKind::FoodCategories;
    if (!m_categories.value(type).isEmpty()) {
        openPicker(kind);
        return;
    }
    fetchCategories(kind == PickerKind::DishCategories ? SubmissionCategories::Kind::Dish : SubmissionCategories::Kind::Food,
                    [this, type, kind](const QVariantList& categories) {
                        m_categories.insert(type, categories);
                        // A list that came after the type changed only waits for the next tap.
                        if (m_foodType == type)
                            openPicker(kind);
                    });
}

void DietAndSportsUploadFoodViewController::chooseHeatGrade()
{
    endEdit();
    openPicker(PickerKind::HeatGrades);
}

void DietAndSportsUploadFoodViewController::openPicker(PickerKind kind)
{
    scrollView()->setContentOffset(QPointF(0, 0));
    const int top = ScreenProfile::pageHeight() - SubmissionPickerPanel::height;
    if (kind == PickerKind::HeatGrades) {
        QList<QColor> colours;
        QStringList images;
        for (int grade = 0; grade < HeatGrades::texts().size(); ++grade) {
            colours << HeatGrades::colour(QString::number(grade));
            images << HeatGrades::imageName(QString::number(grade));
        }
        showPicker(
            QStringLiteral("热量等级"), HeatGrades::texts(), top,
            [this](int row) {
                m_heatGrade = QString::number(row);
                refreshHeatGradeView();
            },
            colours, images);
        return;
    }
    const bool dish = kind == PickerKind::DishCategories;
    const QString type = dish ? QStringLiteral("1") : QStringLiteral("0");
    QStringList rows;
    for (const QVariant& item : m_categories.value(type))
        rows.append(item.toMap().value(QStringLiteral("name")).toString());
    showPicker(SubmissionCategories::pickerTitle(dish ? SubmissionCategories::Kind::Dish : SubmissionCategories::Kind::Food),
               rows, top, [this, type](int row) {
                   // A list of the other type chooses nothing for this one.
                   if (type != m_foodType)
                       return;
                   const QVariantMap item = m_categories.value(type).value(row).toMap();
                   m_categoryId = item.value(QStringLiteral("category_id")).toInt();
                   m_categoryName = item.value(QStringLiteral("name")).toString();
                   Rows::showValue(m_categoryLabel, m_categoryName);
               });
}

void DietAndSportsUploadFoodViewController::textViewDidBeginEditing(TextView* view)
{
    QWidget* row = view->parentWidget();
    scrollView()->setContentOffset(QPointF(0, qMax(0, row->geometry().bottom() + 1 - 260)));
}

void DietAndSportsUploadFoodViewController::textViewDidChange(TextView*)
{
    relayout();
}

void DietAndSportsUploadFoodViewController::fillInComponent()
{
    endEdit();
    auto* page = new DietAndSportFillInComponentViewController(m_nutrientList->items());
    page->setDelegate(this);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}

void DietAndSportsUploadFoodViewController::refreshNutrientCompoent(const QVariantList& nutrients)
{
    m_nutrientList->setItems(nutrients);
}

void DietAndSportsUploadFoodViewController::chooseRawMaterials()
{
    auto* page = new DietAndSportsAddRawMaterialsViewController(m_rawMaterials);
    page->setDelegate(this);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}

void DietAndSportsUploadFoodViewController::refreshRawMaterials(const QVariantList& rawMaterials)
{
    *m_rawMaterials = rawMaterials;
    m_materialsList->setItems(rawMaterials);
}

FoodFormEntries DietAndSportsUploadFoodViewController::entries() const
{
    FoodFormEntries entries;
    entries.name = nameField()->text();
    entries.pictureUrl = pictureBlock()->pictureUrl();
    entries.foodType = m_foodType;
    entries.categoryId = m_categoryId;
    entries.categoryName = m_categoryName;
    entries.heatGrade = m_heatGrade;
    entries.heat = m_heatField->text();
    entries.nutrients = m_nutrientList->items();
    entries.description = m_descriptionView->text();
    entries.descriptionEdited = !entries.description.isEmpty();
    // Additions on the raw-material page count even before it asked the form to redraw.
    entries.rawMaterials = *m_rawMaterials;
    if (m_methodView) {
        entries.method = m_methodView->text();
        entries.methodEdited = !entries.method.isEmpty();
    }
    entries.showName = m_showName;
    return entries;
}

void DietAndSportsUploadFoodViewController::saveFood()
{
    if (isUploading())
        return;
    endEdit();
    writeBack(ManualRecordWriteBack::Kind::Food, m_record, FoodSubmissionEntries::saved(entries()));
}

void DietAndSportsUploadFoodViewController::uploadFood()
{
    if (isUploading())
        return;
    endEdit();
    const FoodFormEntries now = entries();
    if (const std::optional<QString> refusal = FoodSubmissionEntries::uploadRefusal(now)) {
        CommonHelp::alertWithMessage(*refusal);
        return;
    }
    const bool dish = now.isDish();
    send(FoodSubmissionEntries::uploadParameters(now, m_record, m_earlierSubmissionId, DBUser().getUserSession()),
         FoodSubmissionEntries::uploadType(now),
         [dish](QVariantMap& sent, ClientCompletionBlock block) {
             QuenvarClientForDietAndSport* client = QuenvarClientForDietAndSport::sharedClient();
             if (dish)
                 client->dietAndSports_uploadDish(sent, std::move(block));
             else
                 client->dietAndSports_uploadFood(sent, std::move(block));
         },
         ManualRecordWriteBack::Kind::Food, FoodSubmissionEntries::submittedRecord(m_record, now), FoodSubmissionEntries::saved(now));
}

