// An account's message store found damaged when the chat opens it: set aside as it is, a new
// store in its place, and the messages SQLite can still read of it carried over.
#include "platform/sdk/ChatMessageStore.h"

#include "platform/foundation/ChangeNotice.h"

#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

ChatMessage messageAt(int i)
{
    ChatMessage message;
    message.messageId = QStringLiteral("m%1").arg(i);
    message.from = QStringLiteral("alice");
    message.to = QStringLiteral("bob");
    message.conversationChatter = QStringLiteral("alice");
    message.timestamp = QDateTime::fromMSecsSinceEpoch(1700000000000 + i * 1000);
    message.isRead = true;
    return message;
}

QStringList idsOf(const QList<ChatMessage>& messages)
{
    QStringList ids;
    for (const ChatMessage& message : messages)
        ids.append(message.messageId);
    return ids;
}

QStringList storedIds(ChatMessageStore& store)
{
    return idsOf(store.messagesBefore(QStringLiteral("alice"), false, 1800000000000, 1000));
}

} // namespace

TEST(ChatMessageStore, ADamagedStoreIsSetAsideAndWhatCanStillBeReadIsCarriedOver)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("m%1").arg(i));
    const struct {
        const char* name;
        std::function<void(const QString& path, QByteArray& bytes)> damage;
        bool keptAside;   // the damaged file is kept beside the new one as it was
        bool someKept;    // some but not all of the messages are carried over
    } damages[] = {
        {"garbage bytes", [](const QString&, QByteArray& bytes) { bytes.fill('\xa7'); }, true, false},
        {"cut in half", [](const QString&, QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }, true, true},
        {"a folder in its place",
         [](const QString& path, QByteArray& bytes) {
             bytes.clear();
             ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
         },
         false, false},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("messages.sqlite"));
        {
            ChatMessageStore store(path);
            for (int i = 0; i < 300; ++i) {
                ChatMessage message = messageAt(i);
                ASSERT_TRUE(store.save(message));
            }
            ASSERT_EQ(storedIds(store), many);
        }
        QByteArray bytes = TestFiles::bytes(path);
        ASSERT_GT(bytes.size(), 8192);
        ASSERT_TRUE(QFile::remove(path));
        damage.damage(path, bytes);
        if (!bytes.isEmpty())
            ASSERT_TRUE(TestFiles::write(path, bytes));

        int told = 0;
        QObject listener;
        ChatMessageStore::setAside().listen(&listener, [&told] { ++told; });

        ChatMessageStore store(path);

        ASSERT_TRUE(store.isOpen());
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 1) << "said once";
        EXPECT_TRUE(QFileInfo(path).isFile());
        if (damage.keptAside)
            EXPECT_EQ(TestFiles::bytes(path + QStringLiteral(".unreadable")), bytes) << "kept as it was";
        else
            EXPECT_TRUE(QFileInfo(path + QStringLiteral(".unreadable")).isDir());
        const QStringList kept = storedIds(store);
        if (damage.someKept) {
            EXPECT_GT(kept.size(), 0);
            EXPECT_LT(kept.size(), many.size());
            for (const QString& id : kept)
                EXPECT_TRUE(many.contains(id)) << id.toStdString();
        } else {
            EXPECT_EQ(kept, QStringList());
        }
        // The new store works.
        ASSERT_TRUE(store.save(messageAt(500)));
        EXPECT_EQ(store.message(QStringLiteral("m500")).value_or(ChatMessage()).messageId, "m500");
    }
}

TEST(ChatMessageStore, ASoundStoreIsOpenedAsItIs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("messages.sqlite"));
    ChatMessageStore(path).save(messageAt(1));
    int told = 0;
    QObject listener;
    ChatMessageStore::setAside().listen(&listener, [&told] { ++told; });
    ChatMessageStore store(path);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0) << "a new store and a sound one are nothing to tell of";
    EXPECT_EQ(storedIds(store), QStringList{"m1"});
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".unreadable")));
}
