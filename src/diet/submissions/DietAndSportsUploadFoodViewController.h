#pragma once

#include "diet/rules/FoodSubmissionEntries.h"
#include "diet/submissions/DietAndSportFillInComponentViewController.h"
#include "diet/submissions/DietAndSportsAddRawMaterialsViewController.h"
#include "diet/submissions/SubmissionFormViewController.h"
#include "platform/kit/TextView.h"

#include <QHash>
#include <QVariantMap>

#include <memory>

class Button;
class ImageView;
class QLabel;
class SubmissionListSection;
class Switch;
class TappableLabel;
class TextField;

// The form on which a food the user recorded by hand is sent to the library, as a single food or
// as a dish: picture, name, type, category, heat grade and heat, nutrients, description, for a
// dish its raw materials and cooking method, and whether the sender's name may be shown. "保存"
// keeps the entries in the manual record; "上传" checks them and submits them, the picture first.
class DietAndSportsUploadFoodViewController : public SubmissionFormViewController,
                                              private TextViewDelegate,
                                              private DietAndSportFillInComponentViewControllerDelegate,
                                              private DietAndSportsAddRawMaterialsViewControllerDelegate
{
    Q_OBJECT
public:
    // `foodId`: the rejected submission's id when the record is sent again, else empty.
    DietAndSportsUploadFoodViewController(const QVariantMap& oneManuallyAddRecord, int row,
                                          const QString& foodId = QString(), QWidget* parent = nullptr);
    ~DietAndSportsUploadFoodViewController() override;

    void viewDidLoad() override;

    void clickRawMaterials();
    void clickDish();
    void chooseCategory();
    void chooseHeatGrade();
    void fillInComponent();
    void chooseRawMaterials();
    void saveFood();
    void uploadFood();

    FoodFormEntries entries() const;
    QString foodType() const { return m_foodType; }

    Button* singleFoodButton() const { return m_singleButton; }
    Button* dishButton() const { return m_dishButton; }
    TappableLabel* categoryLabel() const { return m_categoryLabel; }
    TappableLabel* heatGradeLabel() const { return m_gradeLabel; }
    ImageView* heatGradeImage() const { return m_gradeImage; }
    TextField* heatField() const { return m_heatField; }
    TappableLabel* nutrientLabel() const { return m_nutrientLabel; }
    SubmissionListSection* nutrientList() const { return m_nutrientList; }
    TextView* descriptionView() const { return m_descriptionView; }
    QWidget* rawMaterialsRow() const { return m_materialsRow; }
    TappableLabel* rawMaterialsLabel() const { return m_materialsLabel; }
    SubmissionListSection* rawMaterialsList() const { return m_materialsList; }
    QWidget* cookMethodRow() const { return m_methodRow; }
    TextView* cookMethodView() const { return m_methodView; }
    QWidget* showNameRow() const { return m_showNameRow; }
    Switch* showNameSwitch() const { return m_switch; }
    Button* saveButton() const { return m_saveButton; }
    Button* uploadButton() const { return m_uploadButton; }

private:
    enum class PickerKind { FoodCategories, DishCategories, HeatGrades };

    void addExplainLabel();
    void addFoodNameView();
    void addTypeView();
    void addFoodCategoryView();
    void addHeatGradeView();
    void addHeatView();
    void addNutrientComponentView();
    void addFoodExplainView();
    void addSignYourNameView();
    void addSaveButtonAndUploadButton();
    void addDishSections();
    void refreshViewWithRecord();
    void refreshHeatGradeView();
    void setType(const QString& type);
    void relayout();
    void openPicker(PickerKind kind);
    TextView* addTextView(QWidget* row, const QString& hint, const QString& objectName);

    void textViewDidBeginEditing(TextView* view) override;
    void textViewDidChange(TextView* view) override;
    void refreshNutrientCompoent(const QVariantList& nutrients) override;
    void refreshRawMaterials(const QVariantList& rawMaterials) override;

    FoodFormEntries m_opened;

    QString m_foodType = QStringLiteral("0");
    int m_categoryId = 0;
    QString m_categoryName;
    QString m_heatGrade;
    QHash<QString, QVariantList> m_categories;  // by type
    std::shared_ptr<QVariantList> m_rawMaterials;
    bool m_showName = false;

    QWidget* m_nameRow = nullptr;
    QWidget* m_typeRow = nullptr;
    Button* m_singleButton = nullptr;
    Button* m_dishButton = nullptr;
    QWidget* m_categoryRow = nullptr;
    TappableLabel* m_categoryLabel = nullptr;
    QWidget* m_gradeRow = nullptr;
    TappableLabel* m_gradeLabel = nullptr;
    ImageView* m_gradeImage = nullptr;
    QWidget* m_heatRow = nullptr;
    TextField* m_heatField = nullptr;
    QWidget* m_nutrientRow = nullptr;
    TappableLabel* m_nutrientLabel = nullptr;
    SubmissionListSection* m_nutrientList = nullptr;
    QWidget* m_descriptionRow = nullptr;
    TextView* m_descriptionView = nullptr;
    QWidget* m_materialsRow = nullptr;
    TappableLabel* m_materialsLabel = nullptr;
    SubmissionListSection* m_materialsList = nullptr;
    QWidget* m_methodRow = nullptr;
    TextView* m_methodView = nullptr;
    QWidget* m_showNameRow = nullptr;
    Switch* m_switch = nullptr;
    Button* m_saveButton = nullptr;
    Button* m_uploadButton = nullptr;
};
