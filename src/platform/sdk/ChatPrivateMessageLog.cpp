#include "platform/sdk/ChatPrivateMessageLog.h"

#include "platform/foundation/Json.h"
#include "platform/sdk/ChatServiceFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kFileName = QStringLiteral("private-messages.json");

QVariantMap readLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Json::parse(file.readAll()).toMap();
}

} // namespace

ChatPrivateMessageLog::ChatPrivateMessageLog(const QString& servicePath)
    : m_path(servicePath.isEmpty() ? ChatServiceFolder::filePath(kFileName)
                                   : ChatServiceFolder::filePathIn(servicePath, kFileName))
{
}

void ChatPrivateMessageLog::note(const QString& recipient, const ChatMessage& message)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Clients of other processes write the same file.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(10000))
        return;
    QVariantMap log = readLog(m_path);
    QVariantMap senders = log.value(recipient).toMap();
    senders.insert(message.from, QVariantMap{{QStringLiteral("text"), message.summaryText()},
                                             {QStringLiteral("at"), message.timestamp.toMSecsSinceEpoch()}});
    log.insert(recipient, senders);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(Json::serialize(log));
    file.commit();
}

QList<ChatPrivateMessageLog::Entry> ChatPrivateMessageLog::lastFromEachSender(const QString& recipient) const
{
    const QVariantMap senders = readLog(m_path).value(recipient).toMap();
    QList<Entry> entries;
    for (auto it = senders.cbegin(); it != senders.cend(); ++it) {
        const QVariantMap last = it.value().toMap();
        entries.append({it.key(), last.value(QStringLiteral("text")).toString(),
                        QDateTime::fromMSecsSinceEpoch(last.value(QStringLiteral("at")).toLongLong())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at > b.at; });
    return entries;
}
