// The entry page's upload cell, its uploads and the linked measurement.
#include "diary/EditDiaryViewController.h"

#include "api/QuenvarClient.h"
#include "diary/BabyMeasurementCard.h"
#include "diary/DiaryChoiceBar.h"
#include "diary/DiaryImages.h"
#include "diary/DiaryPage.h"
#include "diary/rules/DiaryReportInputs.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextHint.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"
#include "ui/RequestFailure.h"

void EditDiaryViewController::uploadDiary()
{
    if (MoodDiaryEntry::isUploaded(m_entry)) {
        if (TextHint* shown = TextHint::current())
            shown->setText(DiaryPage::text(QStringLiteral("EditDiaryViewController_uploadedNotCancel")));
        else
            TextHint::show(DiaryPage::text(QStringLiteral("EditDiaryViewController_uploadedNotCancel")));
        return;
    }
    if (m_isUpload) {
        m_isUpload = false;
        m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
        return;
    }
    m_isUpload = true;
    m_choiceBar->cell(3)->setImage(DiaryImages::tinted(QStringLiteral("moodDiary_upload.png")));
    if (!m_isEditButton || m_uploadPending)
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
    if (m_uploadPending)
        return;
    const bool fromSave = !m_isEditButton;
    if (!DiaryPage::startRequest(this, m_loadAnimationView)) {
        if (!fromSave) {
            m_isUpload = false;
            m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
        }
        return;
    }
    m_uploadPending = true;
    const QVariantMap record = MoodDiaryEntry::uploadRecord(m_entry, content);
    const QVariantMap payload{{QStringLiteral("diaries"), QVariantList{QVariant(record)}}};
    QPointer<EditDiaryViewController> self(this);
    QuenvarClient::sharedClient()->uploadDiary(payload, [self, record, fromSave](const QVariant& result,
                                                                                  const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error) {
            if (RequestFailure::handle(self, error))
                return;
            self->stopLoading();
            self->m_uploadPending = false;
            return;
        }
        self->stopLoading();
        self->m_uploadPending = false;
        const QVariantList ids = result.toMap().value(QStringLiteral("diary_ids")).toList();
        const qint64 id = ids.isEmpty() ? 0 : NumberText::integerValue(ids.first().toString());
        if (id <= 0) {
            CommonHelp::alertWithMessage(DiaryPage::text(QStringLiteral("EditDiaryViewController_uploadFail")));
            return;
        }
        QVariantMap uploaded = record;
        uploaded.insert(QStringLiteral("diary_id"), NumberText::integer(id));
        self->m_uploadedId = NumberText::integer(id);
        self->moveUploaded(uploaded, fromSave);
    });
}

void EditDiaryViewController::moveUploaded(QVariantMap record, bool fromSave)
{
    changeSectionAndRowAfterPan();
    if (MoodDiaryManager::forCurrentUser().moveToUploaded(record, m_inUnUpload, m_inMerged)) {
        m_entry = record;
        m_uploadedId.clear();
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    CommonHelp::alertWithMessage(DiaryPage::text(QStringLiteral("EditDiaryViewController_uploadFail")));
    if (!fromSave) {
        m_isUpload = false;
        m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
    }
}

void EditDiaryViewController::checkMeasureData()
{
    // One request at a time: each answer would open its own report.
    if (m_measurementPending || !DiaryPage::startRequest(this, m_loadAnimationView))
        return;
    m_measurementPending = true;
    QVariantMap params{{QStringLiteral("measurement_id"),
                        NumberText::integer(NumberText::integerValue(m_entry.value(QStringLiteral("measurement_id")).toString()))}};
    QPointer<EditDiaryViewController> self(this);
    QuenvarClient::sharedClient()->getSingleMeasurementData(params, [self](const QVariant& result,
                                                                           const std::optional<ClientError>& error) {
        if (!self)
            return;
        self->m_measurementPending = false;
        if (error) {
            if (!RequestFailure::handle(self, error))
                self->stopLoading();
            return;
        }
        self->stopLoading();
        self->showMeasurement(result);
    });
}

void EditDiaryViewController::showMeasurement(const QVariant& result)
{
    const QVariant measurements = result.toMap().value(QStringLiteral("measurements"));
    if (measurements.typeId() != QMetaType::QVariantMap) {
        CommonHelp::alertWithMessage(DiaryPage::text(QStringLiteral("EditDiaryViewController_noRealativeData")));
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
        CommonHelp::alertWithMessage(DiaryPage::text(QStringLiteral("EditDiaryViewController_noRealativeData")));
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
