#include "store/NewestStoredTime.h"

#include "platform/foundation/NullMarker.h"

namespace {

const QString& dataTable()
{
    static const QString name = QStringLiteral("Data");
    return name;
}

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool NewestStoredTime::isSurelyNew(SqliteDatabase& db, const SqliteDatabase::WriteStamp& now,
                                   const QString& storedUserId, const QString& time)
{
    // Outside a transaction another connection may write between two saves.
    if (!db.inTransaction())
        return false;
    if (!m_known || !(m_stamp == now) || m_userId != storedUserId)
        learn(db, storedUserId);
    // SQLite orders texts by their UTF-8 bytes, QString by UTF-16 units: the two agree wherever
    // one side is plain ASCII, as every time given here is.
    return m_known && (!m_hasTimes || time > m_newest);
}

void NewestStoredTime::learn(SqliteDatabase& db, const QString& storedUserId)
{
    m_known = false;
    static const QString sql = QStringLiteral("SELECT max(date) FROM Data WHERE userid = ?");
    SqliteResultSet rs = db.executeQuery(sql, {storedUserId});
    if (!rs.next())
        return;
    // The column keeps texts, numbers as texts, and blobs, which sort after every text.
    const QVariant newest = rs.objectForColumnIndex(0);
    rs.close();
    m_hasTimes = !NullMarker::is(newest);
    if (m_hasTimes && newest.typeId() != QMetaType::QString)
        return;
    m_newest = m_hasTimes ? newest.toString() : QString();
    m_userId = storedUserId;
    m_stamp = db.writeStampOf(dataTable());
    m_known = true;
}

void NewestStoredTime::rowStored(const SqliteDatabase::WriteStamp& before, const SqliteDatabase::WriteStamp& after,
                                 const QVariant& userId, const QVariant& time)
{
    if (!m_known)
        return;
    // Rows written otherwise since it was right, a later one or a deleted newest, are not known.
    if (!(m_stamp == before)) {
        m_known = false;
        return;
    }
    const QMetaType userIdType = userId.metaType();
    if (userIdType == QMetaType::fromType<QString>()) {
        if (*static_cast<const QString*>(userId.constData()) == m_userId && !learnTime(time))
            return;
    } else if (userIdType.iface() && !NullMarker::is(userId)) {
        m_known = false;  // stored as SQLite writes that number: not told here
        return;
    }
    m_stamp = after;
}

bool NewestStoredTime::learnTime(const QVariant& time)
{
    const QMetaType type = time.metaType();
    if (!type.iface() || NullMarker::is(time))
        return true;  // a row without a time: max() passes it by
    const QString* text =
        type == QMetaType::fromType<QString>() ? static_cast<const QString*>(time.constData()) : nullptr;
    if (!text || !isPlainAscii(*text)) {
        m_known = false;
        return false;
    }
    if (!m_hasTimes || *text > m_newest)
        m_newest = *text;
    m_hasTimes = true;
    return true;
}
