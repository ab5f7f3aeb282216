#pragma once

#include "diary/rules/DiaryPosition.h"
#include "diary/rules/MoodDiaryList.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One user's mood-diary files in Documents/moodDiaryDirectory/<server id>: the uploaded entries
// ("uploadedFilePath"), those not uploaded yet ("unUploadedFilePath") and the merged list the
// diary screens show ("currentUserAllDiries"), each an array of day sections, newest first.
// The user is named when the manager is made, so a download that finishes after the current
// user changed still lands in the folder of the user it was made for.
//
// Every operation reads its files afresh and replaces each file in one step. Operations are
// serialised by one lock, so the full list stored on a worker never interleaves with a screen's
// change. An operation given positions acts only when they still hold the entry it names (by
// "local_created_at"); otherwise it returns false and changes nothing.
//
// A file that exists but is no readable list is moved aside (its name + ".unreadable") and counts
// as missing, but no entry another file still holds is lost with it: an entries' file is made
// again from the entries of its kind in the merged list that the other entries' file lacks (every
// change writes the merged list right after the entry's own file), and the merged list is built
// again from the entries' files. filesSetAside() tells of it.
class ChangeNotice;

class MoodDiaryManager
{
public:
    // Posted after every write of any user's diary files.
    static ChangeNotice& changes();
    // Posted when a diary file of any user was found unreadable and moved aside.
    static ChangeNotice& filesSetAside();

    explicit MoodDiaryManager(const QString& userServerId);
    // The current-user record's server id; "0" when it has none.
    static MoodDiaryManager forCurrentUser();

    QString userServerId() const { return m_userServerId; }
    // The user's folder, created with its parents when missing.
    QString createUserMoodDiaryDirectory() const;

    // A new entry: into the uploaded file for a "diary_id" above 0, else the not-uploaded one,
    // then into the merged file; true when the merged file was written.
    bool saveSingleMoodDiary(const QVariantMap& entry) const;

    // Replaces the uploaded file with the server's list and rebuilds the merged file with the
    // entries not uploaded yet; true when the merged file was written. Safe off the main thread.
    // A not-uploaded entry the list holds too (an upload answered too late to be kept) leaves the
    // not-uploaded file; the others lose their "upload_sent" mark.
    bool saveAllMoodDiaries(const QVariantList& diaries) const;

    // Replace the entry at the positions in its own file and in the merged file.
    bool saveOneHasUploaded(const QVariantMap& entry, DiaryPosition inUploaded, DiaryPosition inMerged) const;
    bool saveOneUnUpload(const QVariantMap& entry, DiaryPosition inUnUpload, DiaryPosition inMerged) const;
    // Remove the entry of that "local_created_at" at the positions; an emptied section goes too.
    bool deleteOneHasUploaded(const QString& createdAt, DiaryPosition inUploaded, DiaryPosition inMerged) const;
    bool deleteOneUnUpload(const QString& createdAt, DiaryPosition inUnUpload, DiaryPosition inMerged) const;
    // After its upload: out of the not-uploaded file (its section stays, even empty), replaced in
    // the merged file and put in front of its day in the uploaded file; true when the uploaded
    // file was written.
    bool moveToUploaded(const QVariantMap& uploaded, DiaryPosition inUnUpload, DiaryPosition inMerged) const;

    // The same three changes for a caller that holds no positions, such as the phone's side of a
    // change the server accepted after its screen was left: the entry is looked for by its
    // "local_created_at" in every section of the files. True when the files hold the change
    // afterwards (a deletion of an entry already gone is done).
    bool replaceUploadedEntry(const QVariantMap& entry) const;
    bool replaceNotUploadedEntry(const QVariantMap& entry) const;
    bool deleteNotUploadedEntry(const QString& createdAt) const;
    bool deleteUploadedEntry(const QString& createdAt) const;
    bool moveEntryToUploaded(const QVariantMap& uploaded) const;

    // An entry whose change (its upload, edit or deletion) is out carries "upload_sent" "1" until
    // the answer: when the app ends before it, the next download of the full list settles it
    // (the server's copy replaces it, or it stays not uploaded). True when such an entry waits.
    bool hasSentUploads() const;
    // Puts the mark on the entry of that "local_created_at", or takes it off, in its own file and
    // the merged one; false when the entry is not there or a write failed.
    bool markSent(const QString& createdAt, bool sent = true) const;
    // The answer to the write screen's upload: the entry kept as sent leaves the not-uploaded
    // file (with its section when that empties) and goes to the front of the uploaded one, as a
    // new uploaded entry would. True when it is in the uploaded file afterwards.
    bool keepSentAsUploaded(const QVariantMap& uploaded) const;
    // The server listed no entry: every waiting not-uploaded entry stays so, and an uploaded file
    // with a waiting change is emptied like the server's list.
    void forgetSentUploads() const;
    static QString sentKey() { return QStringLiteral("upload_sent"); }

    // Writes the merged file back, built from the two others; a failed write removes it so that
    // the next call builds it again.
    void mergeAllDiariesIfDownloadFailure() const;
    // Both files' entries, newest first, in day sections.
    QVariantList getAllDiariesAfterMerge() const;

    // Empty for a missing or unreadable file.
    QVariantList getHasUploadedDiaries() const;
    QVariantList getUnUploadDiaries() const;
    // The merged file; built again from the two others (and written) when it does not hold
    // exactly their entries, as after a change the app did not live to finish.
    QVariantList getCurrentAllDiaries() const;
    // The same list in its light form, for a screen that shows a few of its entries at a time.
    MoodDiaryList currentList() const;
    // The list as kept beside the files by the last open or change that checked them, while none
    // of the three files changed since: what an open shows without parsing them.
    std::optional<MoodDiaryList> checkedList() const;

    // Consecutive entries of one day ("local_created_at"'s first ten characters) form a section;
    // nothing is reordered.
    static QVariantList groupByDay(const QVariantList& entries);
    // The first section whose first entry has the entry's day, and in it the first row with the
    // same "local_created_at".
    static std::optional<DiaryPosition> positionOf(const QVariantList& sections, const QString& createdAt);
    // The row with that "local_created_at" in whichever section holds it.
    static std::optional<DiaryPosition> anywhereIn(const QVariantList& sections, const QString& createdAt);

private:
    QString m_userServerId;
};
