#include "diary/EditDiaryViewController.h"

#include "api/QuenvarClient.h"
#include "api/ServerChange.h"
#include "diary/DiaryChoiceBar.h"
#include "diary/DiaryImages.h"
#include "diary/DiaryKeyboardRoom.h"
#include "diary/DiarySentChange.h"
#include "diary/DiaryServerCheck.h"
#include "diary/DiaryTextStyle.h"
#include "diary/rules/DiaryOpening.h"
#include "diary/rules/DiaryPaging.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PanGestureRecognizer.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/Transition.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"

namespace {
const int kMeasurementButtonHeight = 72;

} // namespace

EditDiaryViewController::EditDiaryViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("EditDiaryViewController"));
}

EditDiaryViewController::~EditDiaryViewController()
{
    if (m_babyCard)
        delete m_babyCard;
}

int EditDiaryViewController::blockHeight() const
{
    return ScreenProfile::height() - 149;
}

int EditDiaryViewController::shrinkWhileEditing() const
{
    return MoodDiaryEntry::hasMeasurement(m_entry) ? 123 : 195;
}

void EditDiaryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    m_allDiaries = MoodDiaryManager::forCurrentUser().currentList();
    // Swipes walk the list as the files hold it, whoever changed them.
    MoodDiaryManager::changes().listen(this, [this] { followFiles(); });
    setSelfTitle();
    setNavigationbarItem();
    addChoiceBar();
    addDiaryTextView();
}

void EditDiaryViewController::setSelfTitle()
{
    const QString day = MoodDiaryEntry::day(m_entry);
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // Weekday keys run from Monday ("_1day") to Sunday ("_7day").
    const QString weekdayKey = QStringLiteral("EditDiaryViewController_%1day").arg(date.dayOfWeek());
    const QString weekday = date.isValid() ? Localizable::text(weekdayKey) : QString();
    setTitle(QString::number(day.mid(5, 2).toInt()) + Localizable::text(QStringLiteral("ChartViewController_month")) + QString::number(day.mid(8, 2).toInt())
             + Localizable::text(QStringLiteral("EditDiaryViewController_day")) + QLatin1Char(' ') + weekday);
}

void EditDiaryViewController::setNavigationbarItem()
{
    BarButtonItemFactory::setBackItem(this, [this] { back(); });
    setEditItem();
}

void EditDiaryViewController::setEditItem()
{
    if (m_pan)
        m_pan->setEnabled(true);
    BarButtonItem* item = BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("moodDiary_edit.png"), this,
                                                                           [this] { editOrSaveDiary(); });
    if (item->customView())
        item->customView()->setObjectName(QStringLiteral("editButton"));
    navigationItem()->setRightBarButtonItem(item);
    m_isEditButton = true;
}

void EditDiaryViewController::addChoiceBar()
{
    m_choiceBar = new DiaryChoiceBar(this);
    m_choiceBar->cell(0)->setAdjustsImageWhenHighlighted(false);
    m_choiceBar->cell(1)->setAdjustsImageWhenHighlighted(false);
    m_choiceBar->cell(2)->setObjectName(QStringLiteral("deleteCell"));
    m_choiceBar->cell(2)->setImage(DiaryImages::tinted(QStringLiteral("moodDiary_delete.png")));
    m_choiceBar->cell(3)->setObjectName(QStringLiteral("uploadCell"));
    const auto refused = [this] { showNotice(Localizable::text(QStringLiteral("EditDiaryViewController_savedNotModify"))); };
    connect(m_choiceBar->cell(0), &Button::clicked, this, refused);
    connect(m_choiceBar->cell(1), &Button::clicked, this, refused);
    connect(m_choiceBar->cell(2), &Button::clicked, this, [this] { deleteDiary(); });
    connect(m_choiceBar->cell(3), &Button::clicked, this, [this] { uploadDiary(); });
    m_choiceBar->cell(0)->setImage(DiaryImages::plain(DiaryImages::moodImageName(MoodDiaryEntry::moodType(m_entry))));
    m_choiceBar->cell(1)->setImage(DiaryImages::plain(DiaryImages::weatherImageName(MoodDiaryEntry::weatherType(m_entry))));
    refreshUploadCell();
}

void EditDiaryViewController::refreshUploadCell()
{
    if (MoodDiaryEntry::isUploaded(m_entry)) {
        m_choiceBar->cell(3)->setImage(DiaryImages::tinted(QStringLiteral("moodDiary_upload.png")));
        return;
    }
    m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
    m_isUpload = false;
}

void EditDiaryViewController::addDiaryTextView()
{
    m_textBlock = CommonHelp::createViewWithFrame(QRectF(0, 85, 320, blockHeight()), Qt::white, this);
    m_textBlock->setObjectName(QStringLiteral("diaryTextBlock"));
    m_textView = new TextView(m_textBlock);
    m_textView->setObjectName(QStringLiteral("diaryTextView"));
    m_textView->setGeometry(0, 0, 320, blockHeight());
    m_textView->setText(m_entry.value(QStringLiteral("content")).toString());
    m_textView->setReadOnly(true);
    m_textView->setMaximumLength(maximumLength);
    m_textView->setDelegate(this);
    DiaryTextStyle::apply(m_textView);
    connect(m_textView, &TextView::lengthLimitReached, this,
            [] { CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_noOver500"))); });

    m_pan = new PanGestureRecognizer(m_textView->viewport());
    connect(m_pan, &PanGestureRecognizer::ended, this, [this](PanGestureRecognizer* pan) { pageBy(pan->translation().x()); });

    m_measurementButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(0, blockHeight() - kMeasurementButtonHeight, 320, kMeasurementButtonHeight), QString(),
        [this] { checkMeasureData(); }, this, m_textBlock);
    m_measurementButton->setObjectName(QStringLiteral("measurementButton"));
    m_measurementButton->setImage(DiaryImages::tinted(QStringLiteral("moodDiary_checkMeasurementData.png")));
    m_measurementButton->setImageContentMode(ImageView::ContentMode::Center);
    fitTextViewToMeasurement();

    m_keyboardBar = DiaryKeyboardRoom::addBar(this, [this] { dismissKeyBoard(); });
}

void EditDiaryViewController::fitTextViewToMeasurement()
{
    const bool linked = MoodDiaryEntry::hasMeasurement(m_entry);
    m_measurementButton->setVisible(linked);
    m_textView->resize(320, blockHeight() - (linked ? kMeasurementButtonHeight : 0));
}

void EditDiaryViewController::showNotice(const QString& text)
{
    // A notice on screen only gets the new text; it still goes when its own time is up.
    if (TextHint* shown = TextHint::current()) {
        shown->setText(text);
        return;
    }
    TextHint::show(text);
}

void EditDiaryViewController::back()
{
    if (m_textView->text() == m_entry.value(QStringLiteral("content")).toString()) {
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    QPointer<EditDiaryViewController> self(this);
    auto* alert = new AlertView(Localizable::text(QStringLiteral("EditDiaryViewController_warning")), Localizable::text(QStringLiteral("EditDiaryViewController_discard")),
                                Localizable::text(QStringLiteral("cancel")), {Localizable::text(QStringLiteral("ok"))}, [self](int index) {
                                    if (self && index == 1 && self->navigationController())
                                        self->navigationController()->popViewController(true);
                                });
    alert->closeWith(this);
    alert->show();
}

void EditDiaryViewController::editOrSaveDiary()
{
    if (m_isEditButton) {
        enterEditMode();
        return;
    }
    const QString text = m_textView->text();
    if (text.isEmpty()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_dailyIsEmpty")));
        return;
    }
    if (m_textBlock->y() == 0)
        dismissKeyBoard();
    if (!MoodDiaryEntry::isUploaded(m_entry)) {
        if (!m_uploadedId.isEmpty()) {
            QVariantMap record = MoodDiaryEntry::uploadRecord(m_entry, text);
            record.insert(QStringLiteral("diary_id"), m_uploadedId);
            moveUploaded(record, true);
            return;
        }
        if (m_isUpload) {
            sendUpload(text);
            return;
        }
        QVariantMap edited = m_entry;
        edited.insert(QStringLiteral("content"), text);
        changeSectionAndRowAfterPan();
        if (!MoodDiaryManager::forCurrentUser().saveOneUnUpload(edited, m_inUnUpload, m_inMerged)) {
            CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_saveFail")));
            return;
        }
        m_entry = edited;
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    if (text != m_entry.value(QStringLiteral("content")).toString()) {
        sendUpdate(text);
        return;
    }
    leaveEditMode();
}

void EditDiaryViewController::enterEditMode()
{
    m_textView->setReadOnly(false);
    // Editing drags scroll the text; only a viewed entry pages.
    m_pan->setEnabled(false);
    m_textView->setFocus();
    setRaised(true);
    Button* save = BarButtonItemFactory::setTextItem(this, Localizable::text(QStringLiteral("EditDiaryViewController_save")), [this] { editOrSaveDiary(); });
    save->setObjectName(QStringLiteral("saveButton"));
    m_isEditButton = false;
}

void EditDiaryViewController::leaveEditMode()
{
    m_textView->setReadOnly(true);
    m_textView->clearFocus();
    if (m_textBlock->y() == 0)
        setRaised(false);
    setEditItem();
}

void EditDiaryViewController::setRaised(bool raised)
{
    const int full = blockHeight() - (MoodDiaryEntry::hasMeasurement(m_entry) ? kMeasurementButtonHeight : 0);
    const int textHeight = raised ? blockHeight() - 195 : full;
    DiaryKeyboardRoom::arrange(raised, m_choiceBar, m_textBlock, blockHeight(), m_textView, textHeight, m_keyboardBar);
}

void EditDiaryViewController::textViewDidBeginEditing(TextView*)
{
    if (m_textBlock->y() != 0 && !m_isEditButton)
        setRaised(true);
}

void EditDiaryViewController::dismissKeyBoard()
{
    m_textView->clearFocus();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    setRaised(false);
}

// The list, and the entry's place in it, as the files hold them now: an answer that came after
// the page opened (a delete left behind on another entry's page, a download) may have moved the
// entry. A place not found stays as it was, and the files' checks then refuse a change there.
void EditDiaryViewController::followFiles()
{
    m_allDiaries = MoodDiaryManager::forCurrentUser().currentList();
    if (const auto inMerged = DiaryOpening::placeIn(m_allDiaries, MoodDiaryEntry::createdAt(m_entry), m_inMerged))
        m_inMerged = *inMerged;
}

void EditDiaryViewController::changeSectionAndRowAfterPan()
{
    followFiles();
    const MoodDiaryManager diaries = MoodDiaryManager::forCurrentUser();
    const bool uploaded = MoodDiaryEntry::isUploaded(m_entry);
    const QVariantList file = uploaded ? diaries.getHasUploadedDiaries() : diaries.getUnUploadDiaries();
    const std::optional<DiaryPosition> found = MoodDiaryManager::positionOf(file, MoodDiaryEntry::createdAt(m_entry));
    if (!found)
        return;
    (uploaded ? m_inUploaded : m_inUnUpload) = *found;
}

void EditDiaryViewController::deleteDiary()
{
    QPointer<EditDiaryViewController> self(this);
    auto* alert = new AlertView(Localizable::text(QStringLiteral("EditDiaryViewController_warning")), Localizable::text(QStringLiteral("EditDiaryViewController_doDelete")),
                                Localizable::text(QStringLiteral("cancel")), {Localizable::text(QStringLiteral("ok"))}, [self](int index) {
                                    if (self && index == 1)
                                        self->deleteConfirmed();
                                });
    alert->closeWith(this);
    alert->show();
}

void EditDiaryViewController::deleteConfirmed()
{
    const QString createdAt = MoodDiaryEntry::createdAt(m_entry);
    changeSectionAndRowAfterPan();
    if (!MoodDiaryEntry::isUploaded(m_entry)) {
        if (MoodDiaryManager::forCurrentUser().deleteOneUnUpload(createdAt, m_inUnUpload, m_inMerged))
            setViewAfterDelete();
        else
            CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_deleteFail")));
        return;
    }
    if (!beginRequest())
        return;
    const QString diaryId = QString::number(MoodDiaryEntry::diaryId(m_entry));
    QVariantMap params{{QStringLiteral("diary_id"), diaryId}};
    const MoodDiaryManager diaries = MoodDiaryManager::forCurrentUser();
    diaries.markSent(createdAt);
    QuenvarClient::sharedClient()->deleteDiary(
        params, ServerChange<bool>::completion(
                    this, [diaries, createdAt](const QVariant&) { return diaries.deleteUploadedEntry(createdAt); },
                    [this, diaries, diaryId, createdAt](const std::optional<bool>& deleted,
                                                         const std::optional<ClientError>& error) {
                        // The server may have deleted it all the same: the page shows what it did.
                        if (error && DiaryServerCheck::mayHaveBeenMade(*error)) {
                            QPointer<EditDiaryViewController> self(this);
                            DiaryServerCheck::afterDelete(diaries, diaryId, createdAt,
                                                          [self, error](DiaryServerCheck::Finding found, bool written) {
                                                              if (self)
                                                                  self->showDeleted(found, written, *error);
                                                          });
                            return;
                        }
                        if (error)
                            diaries.markSent(createdAt, false);
                        if (!m_request.finish(error) || error)
                            return;
                        showDeleted(DiaryServerCheck::Finding::Made, *deleted, ClientError());
                    },
                    DiarySentChange::whenGone(diaries, createdAt, [diaries, diaryId, createdAt] {
                        DiaryServerCheck::afterDelete(diaries, diaryId, createdAt);
                    })));
}

void EditDiaryViewController::showDeleted(DiaryServerCheck::Finding found, bool written, const ClientError& lost)
{
    if (found != DiaryServerCheck::Finding::Made) {
        m_request.finish(lost);
        return;
    }
    m_request.finish();
    if (written)
        setViewAfterDelete();
    else
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_deleteFail")));
}

void EditDiaryViewController::setViewAfterDelete()
{
    const MoodDiaryList before = std::move(m_allDiaries);
    m_allDiaries = MoodDiaryManager::forCurrentUser().currentList();
    const auto next = DiaryPaging::afterDelete(before, m_allDiaries, m_inMerged, MoodDiaryEntry::createdAt(m_entry));
    if (!next) {
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    m_inMerged = next->position;
    showEntry(*next->position.entryIn(m_allDiaries), next->forward);
}

void EditDiaryViewController::pageBy(qreal horizontalTranslation)
{
    if (!m_isEditButton)
        return;
    const std::optional<DiaryPosition> next = horizontalTranslation < 0 ? DiaryPaging::newer(m_allDiaries, m_inMerged)
                                                                        : DiaryPaging::older(m_allDiaries, m_inMerged);
    if (!next)
        return;
    const std::optional<QVariantMap> entry = next->entryIn(m_allDiaries);
    if (!entry)
        return;
    m_inMerged = *next;
    showEntry(*entry, horizontalTranslation >= 0);
}

// The page after a swipe or a delete: the new entry's title, cells and text, viewing.
void EditDiaryViewController::showEntry(const QVariantMap& entry, bool forward)
{
    m_entry = entry;
    m_uploadedId.clear();
    QWidget* picture = Transition::pictureOf(m_textView);
    m_textView->setText(m_entry.value(QStringLiteral("content")).toString());
    if (picture) {
        // The old text slides away under the finger's next swipe, not in its way.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        Transition::runWithPicture(forward ? Transition::Kind::Pop : Transition::Kind::Push, m_textView, picture, 800);
    }
    setSelfTitle();
    m_choiceBar->cell(0)->setImage(DiaryImages::plain(DiaryImages::moodImageName(MoodDiaryEntry::moodType(m_entry))));
    m_choiceBar->cell(1)->setImage(DiaryImages::plain(DiaryImages::weatherImageName(MoodDiaryEntry::weatherType(m_entry))));
    refreshUploadCell();
    m_textView->setReadOnly(true);
    m_textView->clearFocus();
    if (m_textBlock->y() == 0)
        setRaised(false);
    setEditItem();
    fitTextViewToMeasurement();
}

bool EditDiaryViewController::beginRequest()
{
    return m_request.beginIfReachable(true, Localizable::text(QStringLiteral("noNetWork")));
}

bool EditDiaryViewController::uploadAnswered(const std::optional<ClientError>& error)
{
    return m_request.finish(error) && !error;
}

void EditDiaryViewController::sendUpdate(const QString& content)
{
    if (!beginRequest())
        return;
    const QVariantMap record{{QStringLiteral("diary_id"), QString::number(MoodDiaryEntry::diaryId(m_entry))},
                             {QStringLiteral("content"), content}};
    const QVariantMap payload{{QStringLiteral("diaries"), QVariantList{QVariant(record)}}};
    QVariantMap edited = m_entry;
    edited.insert(QStringLiteral("content"), content);
    edited.remove(MoodDiaryManager::sentKey());
    const MoodDiaryManager diaries = MoodDiaryManager::forCurrentUser();
    const QString createdAt = MoodDiaryEntry::createdAt(edited);
    diaries.markSent(createdAt);
    QuenvarClient::sharedClient()->updateDiary(
        payload, ServerChange<bool>::completion(
                     this, [diaries, edited](const QVariant&) { return diaries.replaceUploadedEntry(edited); },
                     [this, edited, diaries, createdAt](const std::optional<bool>& saved, const std::optional<ClientError>& error) {
                         // The server may have stored the text all the same: the page shows what it did.
                         if (error && DiaryServerCheck::mayHaveBeenMade(*error)) {
                             QPointer<EditDiaryViewController> self(this);
                             DiaryServerCheck::afterEdit(diaries, edited,
                                                         [self, edited, error](DiaryServerCheck::Finding found, bool written) {
                                                             if (self)
                                                                 self->showUpdated(edited, found, written, *error);
                                                         });
                             return;
                         }
                         if (error)
                             diaries.markSent(createdAt, false);
                         if (!uploadAnswered(error))
                             return;
                         showUpdated(edited, DiaryServerCheck::Finding::Made, *saved, ClientError());
                     },
                     DiarySentChange::whenGone(diaries, createdAt, [diaries, edited] {
                         DiaryServerCheck::afterEdit(diaries, edited);
                     })));
}

void EditDiaryViewController::showUpdated(const QVariantMap& edited, DiaryServerCheck::Finding found, bool written,
                                          const ClientError& lost)
{
    if (found != DiaryServerCheck::Finding::Made) {
        m_request.finish(lost);
        return;
    }
    m_request.finish();
    // The server has the text: the page holds it too, so back does not ask to discard it.
    m_entry = edited;
    if (!written) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_saveFail")));
        return;
    }
    if (navigationController())
        navigationController()->popViewController(true);
}
