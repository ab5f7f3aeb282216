// The entry page's upload cell, its uploads and the linked measurement.
#include "diary/EditDiaryViewController.h"

#include "api/QuenvarClient.h"
#include "api/ServerChange.h"
#include "diary/BabyMeasurementCard.h"
#include "diary/DiaryChoiceBar.h"
#include "diary/DiaryImages.h"
#include "diary/DiarySentChange.h"
#include "diary/rules/DiaryReportInputs.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"

namespace {
struct UploadedDiary
{
    QVariantMap entry;
    bool moved = false;
};
} // namespace

void EditDiaryViewController::uploadDiary()
{
    if (MoodDiaryEntry::isUploaded(m_entry)) {
        showNotice(Localizable::text(QStringLiteral("EditDiaryViewController_uploadedNotCancel")));
        return;
    }
    if (m_isUpload) {
        m_isUpload = false;
        m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
        return;
    }
    m_isUpload = true;
    m_choiceBar->cell(3)->setImage(DiaryImages::tinted(QStringLiteral("moodDiary_upload.png")));
    if (!m_isEditButton || m_request.isBusy())
        return;
    if (!m_uploadedId.isEmpty()) {
        QVariantMap record = MoodDiaryEntry::uploadRecord(m_entry, m_textView->text());
        record.insert(QStringLiteral("diary_id"), m_uploadedId);
        moveUploaded(record, false);
        return;
    }
    sendUpload(m_textView->text());
}

void EditDiaryViewController::sendUpload(const QString& content)
{
    if (m_request.isBusy())
        return;
    const bool fromSave = !m_isEditButton;
    if (!beginRequest()) {
        if (!fromSave) {
            m_isUpload = false;
            m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
        }
        return;
    }
    const QVariantMap record = MoodDiaryEntry::uploadRecord(m_entry, content);
    const QVariantMap payload{{QStringLiteral("diaries"), QVariantList{QVariant(record)}}};
    const MoodDiaryManager diaries = MoodDiaryManager::forCurrentUser();
    const QString createdAt = MoodDiaryEntry::createdAt(record);
    diaries.markSent(createdAt);
    QuenvarClient::sharedClient()->uploadDiary(
        payload, ServerChange<UploadedDiary>::completion(
                     this,
                     [diaries, record](const QVariant& result) {
                         // The entry moves to the uploaded file with the server's id, page or no page.
                         UploadedDiary done{MoodDiaryEntry::withServerId(record, result), false};
                         if (MoodDiaryEntry::isUploaded(done.entry))
                             done.moved = diaries.moveEntryToUploaded(done.entry);
                         else
                             diaries.markSent(MoodDiaryEntry::createdAt(record), false);
                         return done;
                     },
                     [this, fromSave, diaries, createdAt](const std::optional<UploadedDiary>& done,
                                                          const std::optional<ClientError>& error) {
                         if (error)
                             diaries.markSent(createdAt, false);
                         if (!uploadAnswered(error))
                             return;
                         if (!MoodDiaryEntry::isUploaded(done->entry)) {
                             CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_uploadFail")));
                             return;
                         }
                         showMoved(done->entry, done->moved, fromSave);
                     },
                     DiarySentChange::whenGone(diaries, createdAt)));
}

void EditDiaryViewController::moveUploaded(QVariantMap record, bool fromSave)
{
    showMoved(record, MoodDiaryManager::forCurrentUser().moveEntryToUploaded(record), fromSave);
}

void EditDiaryViewController::showMoved(const QVariantMap& record, bool moved, bool fromSave)
{
    if (moved) {
        m_entry = record;
        m_uploadedId.clear();
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    // Uploaded, not moved: the next tap moves it without a second upload.
    m_uploadedId = record.value(QStringLiteral("diary_id")).toString();
    CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_uploadFail")));
    if (!fromSave) {
        m_isUpload = false;
        m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
    }
}

void EditDiaryViewController::checkMeasureData()
{
    // One request at a time: each answer would open its own report.
    if (!beginRequest())
        return;
    QVariantMap params{{QStringLiteral("measurement_id"),
                        NumberText::integer(NumberText::integerValue(m_entry.value(QStringLiteral("measurement_id")).toString()))}};
    QuenvarClient::sharedClient()->getSingleMeasurementData(
        params, m_request.guarded([this](const QVariant& result, const std::optional<ClientError>& error) {
            if (m_request.finish(error) && !error)
                showMeasurement(result);
        }));
}

void EditDiaryViewController::showMeasurement(const QVariant& result)
{
    const QVariant measurements = result.toMap().value(QStringLiteral("measurements"));
    if (measurements.typeId() != QMetaType::QVariantMap) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_noRealativeData")));
        return;
    }
    const QVariantMap measurement = measurements.toMap();
    if (NumberText::integerValue(measurement.value(QStringLiteral("category_type")).toString()) == 1) {
        showBabyCard(measurement);
        return;
    }
    const std::optional<DiaryReportInputs> inputs =
        DiaryReportInputs::from(measurement, QuenvarUserDefault::GetCurrentUserInfo());
    if (!inputs) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_noRealativeData")));
        return;
    }
    if (navigationController())
        navigationController()->pushViewController(
            Destinations::measurementReport.make(inputs->measuredData, inputs->userInfo, inputs->score), true);
}

void EditDiaryViewController::showBabyCard(const QVariantMap& measurement)
{
    // Over the whole window, navigation bar included: a tap anywhere closes it.
    m_babyCard = new BabyMeasurementCard(measurement, QuenvarUserDefault::GetCurrentUserInfo(), window());
}
