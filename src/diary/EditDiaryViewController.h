#pragma once

#include "api/ClientError.h"
#include "diary/DiaryServerCheck.h"
#include "diary/rules/DiaryPosition.h"
#include "platform/kit/TextView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class Button;
class DiaryChoiceBar;
class LoadAnimationView;
class PanGestureRecognizer;

// The page of one mood-diary entry: its day as the title, its mood and weather, a delete and an
// upload cell, and its text. The right item switches between viewing and editing; leaving edit
// mode saves the text on the phone, on the server for an uploaded entry, or uploads the entry
// when its upload toggle is on. Swipes page to the neighbouring entries of the merged list, and
// the linked measurement opens its report (or, for a baby, a small card).
//
// The entry in memory changes only after the files or the server took the change, and a save
// that fails leaves the page editing.
class EditDiaryViewController : public QuenvarBaseViewController, public TextViewDelegate
{
    Q_OBJECT
public:
    static constexpr int maximumLength = 500;

    explicit EditDiaryViewController(QWidget* parent = nullptr);
    ~EditDiaryViewController() override;

    // Set by the opener before the push.
    void setOneMoodDiary(const QVariantMap& entry) { m_entry = entry; }
    void setPositionInAllDiaries(DiaryPosition position) { m_inMerged = position; }
    void setPositionInUploaded(DiaryPosition position) { m_inUploaded = position; }
    void setPositionInUnUpload(DiaryPosition position) { m_inUnUpload = position; }

    QVariantMap oneMoodDiary() const { return m_entry; }
    DiaryPosition positionInAllDiaries() const { return m_inMerged; }
    DiaryPosition positionInUploaded() const { return m_inUploaded; }
    DiaryPosition positionInUnUpload() const { return m_inUnUpload; }
    bool isEditing() const { return !m_isEditButton; }
    bool isUpload() const { return m_isUpload; }

    TextView* textView() const { return m_textView; }
    DiaryChoiceBar* choiceBar() const { return m_choiceBar; }
    Button* measurementButton() const { return m_measurementButton; }
    QWidget* textBlock() const { return m_textBlock; }
    QWidget* babyCard() const { return m_babyCard; }

    void viewDidLoad() override;

    void editOrSaveDiary();
    void back();
    void deleteDiary();
    void uploadDiary();
    void checkMeasureData();
    void dismissKeyBoard();
    // A finished swipe: left (negative) to the newer entry, else to the older one.
    void pageBy(qreal horizontalTranslation);

    void textViewDidBeginEditing(TextView*) override;

private:
    void setSelfTitle();
    void setNavigationbarItem();
    void setEditItem();
    void addChoiceBar();
    void addDiaryTextView();
    void showNotice(const QString& text);
    void refreshUploadCell();
    void fitTextViewToMeasurement();
    void showEntry(const QVariantMap& entry, bool forward);
    void enterEditMode();
    void leaveEditMode();
    void setRaised(bool raised);
    void followFiles();
    // Before every save and delete: the entry's places in the list and in its own file, afresh.
    void changeSectionAndRowAfterPan();
    void deleteConfirmed();
    // The end of a deletion or an edit sent to the server: what was found made, or the failure.
    void showDeleted(DiaryServerCheck::Finding found, bool written, const ClientError& lost);
    void showUpdated(const QVariantMap& edited, DiaryServerCheck::Finding found, bool written, const ClientError& lost);
    void setViewAfterDelete();
    void sendUpload(const QString& content);
    void moveUploaded(QVariantMap record, bool fromSave);
    void showMoved(const QVariantMap& record, bool moved, bool fromSave);
    // An upload's or an edit's answer ends its request on the page; true for a success. A
    // session taken over signs out and leaves the page as it is.
    bool uploadAnswered(const std::optional<ClientError>& error);
    void sendUpdate(const QString& content);
    void showMeasurement(const QVariant& result);
    void showBabyCard(const QVariantMap& measurement);
    // Holds the page for a request; false, after the alert, while offline.
    bool beginRequest();
    int blockHeight() const;
    int shrinkWhileEditing() const;

    QVariantMap m_entry;
    DiaryPosition m_inMerged;
    DiaryPosition m_inUploaded;
    DiaryPosition m_inUnUpload;
    MoodDiaryList m_allDiaries;
    bool m_isEditButton = true;
    bool m_isUpload = false;
    // The server's id of an entry whose upload succeeded but whose move between the files did
    // not: the next save only moves it, it never uploads it twice.
    QString m_uploadedId;

    DiaryChoiceBar* m_choiceBar = nullptr;
    QWidget* m_textBlock = nullptr;
    TextView* m_textView = nullptr;
    Button* m_measurementButton = nullptr;
    QWidget* m_keyboardBar = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    // One request at a time: an upload, a delete or the measurement's report.
    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
    QPointer<QWidget> m_babyCard;
};
