#include "platform/sdk/ChatPrivateMessageLog.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonFile.h"
#include "platform/sdk/ChatServiceFolder.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

QString servicePathOr(const QString& servicePath, const QString& name)
{
    return servicePath.isEmpty() ? ChatServiceFolder::filePath(name) : ChatServiceFolder::filePathIn(servicePath, name);
}

// A damaged file is set aside; one the disk cannot give now is left out of this listing and
// shows again in the next.
JsonFile::Result readMap(const QString& path)
{
    return JsonFile::readMap(path, 1024 * 1024);
}

ChatPrivateMessageLog::Entry entryOf(const QString& sender, const QVariantMap& last)
{
    return {sender, last.value(QStringLiteral("text")).toString(),
            QDateTime::fromMSecsSinceEpoch(last.value(QStringLiteral("at")).toLongLong())};
}

} // namespace

ChatPrivateMessageLog::ChatPrivateMessageLog(const QString& servicePath)
    : m_folder(servicePathOr(servicePath, QStringLiteral("private-messages"))),
      m_earlierFile(servicePathOr(servicePath, QStringLiteral("private-messages.json")))
{
}

QString ChatPrivateMessageLog::recipientFolder(const QString& recipient) const
{
    return QDir(m_folder).filePath(ChatServiceFolder::accountFolderName(recipient));
}

void ChatPrivateMessageLog::note(const QString& recipient, const ChatMessage& message)
{
    const QString folder = recipientFolder(recipient);
    if (!QDir().mkpath(folder))
        return;
    const QString path = QDir(folder).filePath(ChatServiceFolder::accountFolderName(message.from) + QStringLiteral(".json"));
    const qint64 at = message.timestamp.toMSecsSinceEpoch();
    // A resend of an older message does not hide a later one. A file that cannot be read now holds
    // only the sender's last message before this one, which this one replaces anyway.
    if (readMap(path).map.value(QStringLiteral("at")).toLongLong() > at)
        return;
    const QByteArray bytes = Json::serialize(QVariantMap{{QStringLiteral("sender"), message.from},
                                                         {QStringLiteral("text"), message.summaryText()},
                                                         {QStringLiteral("at"), at}});
    AtomicFile::write(path, bytes.constData(), bytes.size());
}

QList<ChatPrivateMessageLog::Entry> ChatPrivateMessageLog::lastFromEachSender(const QString& recipient) const
{
    QHash<QString, Entry> bySender;
    const QVariantMap earlier = readMap(m_earlierFile).map.value(recipient).toMap();
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
        bySender.insert(it.key(), entryOf(it.key(), it.value().toMap()));
    const QDir folder(recipientFolder(recipient));
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (AtomicFile::isTemporaryName(name))
            continue;
        const QVariantMap last = readMap(folder.filePath(name)).map;
        const QString sender = last.value(QStringLiteral("sender")).toString();
        if (sender.isEmpty())
            continue;
        const Entry entry = entryOf(sender, last);
        if (!bySender.contains(sender) || bySender.value(sender).at <= entry.at)
            bySender.insert(sender, entry);
    }
    QList<Entry> entries = bySender.values();
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.at != b.at ? a.at > b.at : a.sender < b.sender;
    });
    return entries;
}
