#pragma once

#include "diet/rules/SportSubmissionEntries.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class Button;
class LoadAnimationView;
class SubmissionPickerPanel;
class SubmissionPictureBlock;
class SubmissionUpload;
class Switch;
class TappableLabel;
class TextField;

// The form on which a sport the user recorded by hand is sent to the library: picture, name,
// category, the energy a person of 60 kg burns in 60 minutes, a description and whether the
// sender's name may be shown. "保存" keeps the entries in the manual record; "上传" checks and
// submits them, the picture first.
class DietAndSportsUploadSportViewController : public QuenvarBaseViewController,
                                               private ScrollViewDelegate,
                                               private TextViewDelegate
{
    Q_OBJECT
public:
    // `sportId`: the rejected submission's id when the record is sent again, else empty.
    DietAndSportsUploadSportViewController(const QVariantMap& oneManuallyAddRecord, int row,
                                           const QString& sportId = QString(), QWidget* parent = nullptr);

    void viewDidLoad() override;

    void back();
    void chooseCategory();
    void saveSport();
    void uploadSport();
    void endEdit();

    SportFormEntries entries() const;
    bool isUploading() const;

    ScrollView* scrollView() const { return m_scroll; }
    SubmissionPictureBlock* pictureBlock() const { return m_picture; }
    TextField* nameField() const { return m_nameField; }
    TappableLabel* categoryLabel() const { return m_categoryLabel; }
    TextField* heatField() const { return m_heatField; }
    TextView* descriptionView() const { return m_descriptionView; }
    QWidget* descriptionRow() const { return m_descriptionRow; }
    QWidget* showNameRow() const { return m_showNameRow; }
    Switch* showNameSwitch() const { return m_switch; }
    Button* saveButton() const { return m_saveButton; }
    Button* uploadButton() const { return m_uploadButton; }
    SubmissionPickerPanel* pickerPanel() const;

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
    void confirmPicker();
    void closePicker();
    void startLoading();
    void stopLoading();
    bool writeBack(const QVariantMap& record);

    void scrollViewTapped(ScrollView*) override { endEdit(); }
    void textViewDidBeginEditing(TextView* view) override;
    void textViewDidChange(TextView* view) override;

    QVariantMap m_record;
    int m_row;
    QString m_sportId;
    SportFormEntries m_opened;

    int m_categoryId = 0;
    QString m_categoryName;
    QVariantList m_categories;
    int m_categoryRequests = 0;
    bool m_showName = false;

    ScrollView* m_scroll = nullptr;
    SubmissionPictureBlock* m_picture = nullptr;
    QWidget* m_nameRow = nullptr;
    TextField* m_nameField = nullptr;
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
    QPointer<SubmissionPickerPanel> m_panel;
    QPointer<LoadAnimationView> m_loading;
    SubmissionUpload* m_upload = nullptr;
};
