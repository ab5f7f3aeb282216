#pragma once

#include <QString>
#include <QVariantList>

// One user's mood-diary files in Documents/moodDiaryDirectory/<server id>: the uploaded entries
// ("uploadedFilePath"), those not uploaded yet ("unUploadedFilePath") and the merged list the
// diary screens show ("currentUserAllDiries"), each an array of day sections, newest first.
// The user is named when the manager is made, so a download that finishes after the current
// user changed still lands in the folder of the user it was made for.
class MoodDiaryManager
{
public:
    explicit MoodDiaryManager(const QString& userServerId);

    // The user's folder, created with its parents when missing.
    QString createUserMoodDiaryDirectory() const;

    // Replaces the uploaded file with the server's list and rebuilds the merged file with the
    // entries not uploaded yet; true when the merged file was written. Safe off the main thread.
    bool saveAllMoodDiaries(const QVariantList& diaries) const;

    QVariantList getHasUploadedDiaries() const;
    QVariantList getUnUploadDiaries() const;
    QVariantList getCurrentAllDiaries() const;

    // Consecutive entries of one day ("local_created_at"'s first ten characters) form a section;
    // nothing is reordered.
    static QVariantList groupByDay(const QVariantList& entries);

private:
    QString m_userServerId;
};
