#pragma once

#include "diet/rules/SportSubmissionEntries.h"
#include "diet/submissions/SubmissionFormViewController.h"
#include "platform/kit/TextView.h"

#include <QVariantList>
#include <QVariantMap>

class Button;
class Switch;
class TappableLabel;
class TextField;

// The form on which a sport the user recorded by hand is sent to the library: picture, name,
// category, the energy a person of 60 kg burns in 60 minutes, a description and whether the
// sender's name may be shown. "保存" keeps the entries in the manual record; "上传" checks and
// submits them, the picture first.
class DietAndSportsUploadSportViewController : public SubmissionFormViewController, private TextViewDelegate
{
    Q_OBJECT
public:
    // `sportId`: the rejected submission's id when the record is sent again, else empty.
    DietAndSportsUploadSportViewController(const QVariantMap& oneManuallyAddRecord, int row,
                                           const QString& sportId = QString(), QWidget* parent = nullptr);

    void viewDidLoad() override;

    void chooseCategory();
    void saveSport();
    void uploadSport();

    SportFormEntries entries() const;

    TappableLabel* categoryLabel() const { return m_categoryLabel; }
    TextField* heatField() const { return m_heatField; }
    TextView* descriptionView() const { return m_descriptionView; }
    QWidget* descriptionRow() const { return m_descriptionRow; }
    QWidget* showNameRow() const { return m_showNameRow; }
    Switch* showNameSwitch() const { return m_switch; }
    Button* saveButton() const { return m_saveButton; }
    Button* uploadButton() const { return m_uploadButton; }

private:
    void addSportNameView();
    void addSportCategoryView();
    void addHeatView();
    void addSportExplainView();
    void addSignYourNameView();
    QWidget* addSeparatedRegion();
    void refreshViewWithRecord();
    void relayout();
    void openPicker();
    void scrollAboveKeyboard(QWidget* row);

    void textViewDidBeginEditing(TextView* view) override;
    void textViewDidChange(TextView* view) override;

    SportFormEntries m_opened;

    int m_categoryId = 0;
    QString m_categoryName;
    QVariantList m_categories;
    bool m_showName = false;

    QWidget* m_nameRow = nullptr;
    QWidget* m_categoryRow = nullptr;
    TappableLabel* m_categoryLabel = nullptr;
    QWidget* m_categoryGap = nullptr;
    QWidget* m_heatRow = nullptr;
    TextField* m_heatField = nullptr;
    QWidget* m_heatGap = nullptr;
    QWidget* m_descriptionRow = nullptr;
    TextView* m_descriptionView = nullptr;
    QWidget* m_descriptionGap = nullptr;
    QWidget* m_showNameRow = nullptr;
    Switch* m_switch = nullptr;
    Button* m_saveButton = nullptr;
    Button* m_uploadButton = nullptr;
};
