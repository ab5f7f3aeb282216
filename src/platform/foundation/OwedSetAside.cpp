#include "platform/foundation/OwedSetAside.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

OwedSetAside::OwedSetAside(const QString& databasePath, const QString& noteSuffix)
    : m_databasePath(databasePath), m_notePath(databasePath + noteSuffix)
{
}

QString OwedSetAside::owed() const
{
    QFile note(m_notePath);
    if (!note.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray read = note.readAll();
    // A read that failed says nothing of what is owed: the note stays for the next start.
    if (note.error() != QFileDevice::NoError)
        return QString();
    note.close();
    const QString name = QString::fromUtf8(read);
    const QString aside = QFileInfo(m_databasePath).dir().filePath(name);
    // A kill may have come before the database moved, or before its logs did: the move is
    // finished.
    if (name.isEmpty() || name.contains(u'/') || !UnreadableFile::moveDatabaseAsideTo(m_databasePath, aside)) {
        done();
        return QString();
    }
    return aside;
}

QString OwedSetAside::setAside(const char* notedStep, const char* movedStep) const
{
    const QString aside = UnreadableFile::freeAsidePath(m_databasePath);
    const QByteArray name = QFileInfo(aside).fileName().toUtf8();
    if (!AtomicFile::write(m_notePath, name.constData(), name.size()))
        return QString();
    KillPoint::reach(notedStep);
    if (!UnreadableFile::moveDatabaseAsideTo(m_databasePath, aside)) {
        done();
        return QString();
    }
    KillPoint::reach(movedStep);
    return aside;
}

void OwedSetAside::done() const
{
    QFile::remove(m_notePath);
}
