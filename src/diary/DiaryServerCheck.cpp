#include "diary/DiaryServerCheck.h"

#include "api/QuenvarClient.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/NumberText.h"

#include <optional>

namespace {

// The server's entry of that id; none when the list does not hold it; nothing at all when the
// list could not be read.
using Lookup = std::function<void(std::optional<std::optional<QVariantMap>> entry)>;

void lookUp(const MoodDiaryManager& diaries, const QString& diaryId, Lookup found)
{
    QVariantMap params{{QStringLiteral("user_id"), diaries.userServerId()}};
    QuenvarClient::sharedClient()->downloadAllMoodDiary(
        params, [diaryId, found = std::move(found)](const QVariant& result, const std::optional<ClientError>& error) {
            const QVariant list = result.toMap().value(QStringLiteral("diaries"));
            if (error || list.typeId() != QMetaType::QVariantList) {
                found(std::nullopt);
                return;
            }
            for (const QVariant& entry : list.toList()) {
                const QVariantMap map = entry.toMap();
                if (NumberText::describe(map.value(QStringLiteral("diary_id"))) == diaryId) {
                    found(std::optional<QVariantMap>(map));
                    return;
                }
            }
            found(std::optional<QVariantMap>());
        });
}

void report(const DiaryServerCheck::Done& done, DiaryServerCheck::Finding finding, bool written)
{
    if (done)
        done(finding, written);
}

} // namespace

namespace DiaryServerCheck {

bool mayHaveBeenMade(const ClientError& error)
{
    return error.domain() == ClientError::networkErrorDomain();
}

void afterEdit(const MoodDiaryManager& diaries, const QVariantMap& edited, Done done)
{
    const QString diaryId = NumberText::describe(edited.value(QStringLiteral("diary_id")));
    const QString createdAt = edited.value(QStringLiteral("local_created_at")).toString();
    lookUp(diaries, diaryId, [diaries, edited, createdAt, done](std::optional<std::optional<QVariantMap>> entry) {
        if (!entry) {
            report(done, Finding::Unknown, false);
            return;
        }
        const bool made = entry->has_value()
                          && (*entry)->value(QStringLiteral("content")).toString()
                                 == edited.value(QStringLiteral("content")).toString();
        if (!made) {
            diaries.markSent(createdAt, false);
            report(done, Finding::NotMade, false);
            return;
        }
        report(done, Finding::Made, diaries.replaceUploadedEntry(edited));
    });
}

void afterDelete(const MoodDiaryManager& diaries, const QString& diaryId, const QString& createdAt, Done done)
{
    lookUp(diaries, diaryId, [diaries, createdAt, done](std::optional<std::optional<QVariantMap>> entry) {
        if (!entry) {
            report(done, Finding::Unknown, false);
            return;
        }
        if (entry->has_value()) {
            diaries.markSent(createdAt, false);
            report(done, Finding::NotMade, false);
            return;
        }
        report(done, Finding::Made, diaries.deleteUploadedEntry(createdAt));
    });
}

} // namespace DiaryServerCheck
