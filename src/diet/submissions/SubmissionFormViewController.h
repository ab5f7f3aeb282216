#pragma once

#include "api/ClientCompletionBlock.h"
#include "diet/rules/ManualRecordWriteBack.h"
#include "diet/submissions/SubmissionCategories.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class LoadAnimationView;
class QLabel;
class SubmissionPickerPanel;
class SubmissionPictureBlock;
class SubmissionUpload;
class TextField;

// What the food and the sport form share: the scroll view a tap on which ends editing, the
// picture block, the read-only name, the bottom picker panel, the loading overlay, the write-back
// into the manual record and the upload road with its failures. While an upload runs, neither
// "保存" nor "上传" does anything.
class SubmissionFormViewController : public QuenvarBaseViewController, protected ScrollViewDelegate
{
    Q_OBJECT
public:
    SubmissionFormViewController(const QVariantMap& record, int row, const QString& earlierSubmissionId,
                                 QWidget* parent = nullptr);
    ~SubmissionFormViewController() override;

    void viewDidAppear(bool animated) override;

    void back();
    // Ends editing: the page keeps the focus, so no field takes it and brings the keyboard back.
    void endEdit();
    bool isUploading() const;
    // The rejected submission this form sends again, empty for a first one.
    const QString& earlierSubmissionId() const { return m_earlierSubmissionId; }

    ScrollView* scrollView() const { return m_scroll; }
    SubmissionPictureBlock* pictureBlock() const { return m_picture; }
    TextField* nameField() const { return m_nameField; }
    SubmissionPickerPanel* pickerPanel() const;

protected:
    // The navigation item and the scroll view of the page's size.
    void buildFrame(int contentHeight, const QColor& background);
    void addPictureBlock(const QRect& frame);
    // The name as the record gives it: grey, not editable.
    TextField* addNameField(QWidget* row, const QString& objectName);

    // Opens the panel (or re-titles an open one) at `top` of the scroll content; `chosen` gets
    // the row confirmed. A list without rows chooses nothing: "确定" closes like "取消".
    void showPicker(const QString& title, const QStringList& rows, int top, std::function<void(int row)> chosen,
                    const QList<QColor>& colours = {}, const QStringList& imageNames = {});
    void closePicker();

    void startLoading(int y);
    void stopLoading();

    // Asks the kind's category list under the overlay, one ask at a time (a tap while one is out
    // does nothing); `arrived` gets the list. The reply stops the overlay only when no upload
    // runs under it.
    void fetchCategories(SubmissionCategories::Kind kind, std::function<void(const QVariantList&)> arrived);

    // Keeps the entries under the kind's key in the record and the record in its list, then
    // pops; a record the list no longer holds is reported and nothing is written.
    bool writeBack(ManualRecordWriteBack::Kind kind, const QVariantMap& record, const QVariantMap& entries);

    // The checked parameters on their road: offline stops with its text; a failure is shown
    // (or signs out). A success keeps `submitted` with `entries` in the kind's list whether or
    // not the form is still open, so the list does not offer the record for upload again; the
    // open form then pops.
    void send(const QVariantMap& parameters, const QString& uploadType,
              std::function<void(QVariantMap&, ClientCompletionBlock)> request, ManualRecordWriteBack::Kind kind,
              const QVariantMap& submitted, const QVariantMap& entries);

    void scrollViewTapped(ScrollView*) override { endEdit(); }

    QVariantMap m_record;
    int m_row;
    QString m_earlierSubmissionId;

private:
    ScrollView* m_scroll = nullptr;
    SubmissionPictureBlock* m_picture = nullptr;
    TextField* m_nameField = nullptr;
    // The running upload; it outlives the form and ends itself.
    QPointer<SubmissionUpload> m_upload;
    QPointer<SubmissionPickerPanel> m_panel;
    std::function<void(int)> m_chosen;
    QPointer<LoadAnimationView> m_loading;
    bool m_askingCategories = false;
};
