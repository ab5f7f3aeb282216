#include "store/UnreadableStoreLog.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/SqliteReadingCopy.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteResultSet.h"
#include "store/StoreLogCopiedBack.h"
#include "store/StoreTakeOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A note holds one file name; anything longer is no note of ours.
constexpr qint64 kMostLogNoteBytes = 4096;

// A failed read is tried again before the store is given up for the run.
constexpr int kReadingAttempts = 3;

// SQLite's log: a 32-byte header, then frames of a 24-byte header and a page each.
constexpr qint64 kLogHeaderBytes = 32;
constexpr qint64 kFrameHeaderBytes = 24;

QString setAsideLogPath(const QString& database)
{
    return database + QStringLiteral("-wal");
}

bool somethingAt(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

// Named as set-aside files of the store's, which the sign-out wipe keeps.
UnreadableStoreLog::UnreadableStoreLog(const QString& storePath)
    : m_storePath(storePath),
      m_notePath(storePath + QStringLiteral(".unreadable-log")),
      m_alert(storePath + QStringLiteral(".unreadable-log-alert"))
{
}

UnreadableStoreLog::Found UnreadableStoreLog::setAsideIfUnreadable() const
{
    Found found;
    const QFileInfo log(setAsideLogPath(m_storePath));
    // Anything else in the log's place is for SQLite's opening to find.
    if (!log.isFile() || log.size() == 0) {
        found.framesRead = 0;
        return found;
    }
    // Held until the log is set aside: no other connection opens the store and its log meanwhile.
    SqliteDatabase held(m_storePath);
    SqliteDatabase::Hold hold = held.holdAlone();
    for (int attempt = 1; hold == SqliteDatabase::Hold::Failed && attempt < kReadingAttempts; ++attempt) {
        held.close();
        hold = held.holdAlone();
    }
    switch (hold) {
    case SqliteDatabase::Hold::Alone:
        break;
    case SqliteDatabase::Hold::InUse:
    case SqliteDatabase::Hold::Damaged:  // set aside with the store, its log with it
        return found;
    case SqliteDatabase::Hold::Failed:
        found.openable = false;
        return found;
    }
    const QString copy = SqliteReadingCopy::ofLog(m_storePath);
    const std::optional<int> read = copy.isEmpty() ? std::nullopt : SqliteDatabase::framesReadInLogOfCopy(copy);
    SqliteReadingCopy::remove(copy);
    if (!read) {
        found.openable = false;
        return found;
    }
    found.framesRead = *read;
    const StoreLogCopiedBack copiedBack(m_storePath);
    // A commit SQLite reads came after any copy back that marked the log.
    if (*read > 0) {
        copiedBack.clear();
        return found;
    }
    // A header and less than one frame after it is what a kill leaves between SQLite writing a
    // new log's header and its first commit: it holds no commit that could have been lost, so
    // SQLite is left to start it again. Shorter than its header it is damage (SQLite writes its
    // header whole), and it is set aside as any log SQLite reads nothing of.
    if (log.size() >= kLogHeaderBytes) {
        SqliteResultSet pageSize = held.executeQuery(QStringLiteral("PRAGMA page_size"));
        if (pageSize.next() && pageSize.longLongForColumnIndex(0) > 0
            && log.size() < kLogHeaderBytes + kFrameHeaderBytes + pageSize.longLongForColumnIndex(0))
            return found;
    }
    // The same kill in a log started again in place leaves the old frames behind that header,
    // all copied back into the file before: the copy marked it so, and SQLite starts it again.
    const std::optional<bool> marked = copiedBack.marked();
    if (!marked) {
        found.openable = false;
        return found;
    }
    if (*marked)
        return found;
    found.aside = setAside();
    found.openable = !found.aside.isEmpty();
    return found;
}

std::optional<QString> UnreadableStoreLog::owed() const
{
    const FileReading::Result note = FileReading::read(m_notePath, kMostLogNoteBytes);
    if (note.outcome == FileReading::Outcome::Absent)
        return QString();
    // A note the disk does not give now says nothing of what is owed: it stays for a later start.
    if (note.outcome == FileReading::Outcome::UnreadableNow)
        return std::nullopt;
    const QByteArray read = note.bytes;
    const QString name = QString::fromUtf8(read);
    if (name.isEmpty() || name.contains(u'/')) {
        QFile::remove(m_notePath);
        return QString();
    }
    const QString aside = QFileInfo(m_storePath).dir().filePath(name);
    // A kill may have come before the log moved: the move is finished. Once it has, a log at the
    // store's path is one SQLite began since.
    if (!somethingAt(setAsideLogPath(aside)) && somethingAt(setAsideLogPath(m_storePath)))
        QFile::rename(setAsideLogPath(m_storePath), setAsideLogPath(aside));
    if (!somethingAt(setAsideLogPath(aside))) {
        QFile::remove(m_notePath);
        return QString();
    }
    return aside;
}

QString UnreadableStoreLog::setAside() const
{
    const QString aside = UnreadableFile::freeAsidePath(m_storePath);
    const QByteArray name = QFileInfo(aside).fileName().toUtf8();
    if (!AtomicFile::write(m_notePath, name.constData(), name.size()))
        return QString();
    KillPoint::reach("store-log-take-back-owed");
    if (!QFile::rename(setAsideLogPath(m_storePath), setAsideLogPath(aside))) {
        QFile::remove(m_notePath);
        return QString();
    }
    KillPoint::reach("store-log-set-aside");
    return aside;
}

int UnreadableStoreLog::takeBack(SqliteDatabase& store, const QString& aside) const
{
    const int taken = StoreTakeOver(m_storePath).takeBackFromLog(store, aside, m_alert);
    if (taken < 0)
        return -1;
    KillPoint::reach("store-log-take-back-committed");
    QFile::remove(m_notePath);
    KillPoint::reach("store-log-take-back-done");
    return taken;
}

std::optional<int> UnreadableStoreLog::alertOwed() const
{
    bool number = false;
    const int taken = m_alert.owed().value_or(QString()).toInt(&number);
    if (!number)
        return std::nullopt;
    return taken;
}

void UnreadableStoreLog::alertTold() const
{
    m_alert.told();
}
