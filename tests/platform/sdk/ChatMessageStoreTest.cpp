// An account's message store found damaged when the chat opens it: set aside as it is, a new
// store in its place, and the messages SQLite can still read of it carried over, in one commit
// that a kill anywhere on the way leaves owed to the next opening. A store that cannot be read
// now is no damaged store: it stays as it is and is read once it can be.
#include "platform/sdk/ChatMessageStore.h"

#include "platform/foundation/ChangeNotice.h"

#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include "probes/DiskWaitCount.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

int unreadIn(ChatMessageStore& store)
{
    int unread = 0;
    for (const ChatConversation& conversation : store.conversations())
        unread += conversation.unreadMessagesCount;
    return unread;
}

// 300 messages, the last 10 of them unread, in a store closed since: its bytes.
QByteArray storeOfMessages(const QString& path)
{
    {
        ChatMessageStore store(path);
        for (int i = 0; i < 300; ++i) {
            ChatMessage message = messageAt(i);
            message.isRead = i < 290;
            EXPECT_TRUE(store.save(message));
        }
    }
    return TestFiles::bytes(path);
}

// The page the messages' table starts from, the one SQLite reaches every other page of it from,
// in a store of these bytes.
int rootPageOfMessages(const QByteArray& bytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("look.sqlite"));
    if (!TestFiles::write(path, bytes))
        return 0;
    sqlite3* db = nullptr;
    int root = 0;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'messages'", -1, &statement,
                              nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        root = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return root;
}

// The bytes with one page, counted from 1, overwritten.
QByteArray withPageGarbled(QByteArray bytes, int page)
{
    EXPECT_GT(page, 1);
    constexpr int kPage = 4096;
    for (qsizetype at = qsizetype(page - 1) * kPage; at < qsizetype(page) * kPage && at < bytes.size(); ++at)
        bytes[at] = char(0xa7 ^ (at & 0x3f));
    return bytes;
}

// Opens the store in a child process that is killed at `step`.
void openKilledAt(const QString& path, const char* step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        qputenv("QUENVAR_KILL_AT", step);
        ChatMessageStore store(path);
        ::_exit(3);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at " << step;
}

} // namespace

namespace {

// A damage done to the store's file, and what opening it again carries over.
struct StoreDamage {
    const char* name;
    std::function<void(const QString& path, QByteArray& bytes)> damage;
    bool keptAside;   // the damaged file is kept beside the new one as it was
    enum { None, Some, All } kept;  // of the messages carried over
};

void PrintTo(const StoreDamage& damage, std::ostream* os)
{
    *os << damage.name;
}

const StoreDamage storeDamages[] = {
    {"garbage bytes", [](const QString&, QByteArray& bytes) { bytes.fill('\xa7'); }, true, StoreDamage::None},
    {"cut in half", [](const QString&, QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }, true, StoreDamage::Some},
    // Every page of the messages is whole, but SQLite reaches none of them from the table.
    {"the table's first page garbled",
     [](const QString&, QByteArray& bytes) { bytes = withPageGarbled(bytes, rootPageOfMessages(bytes)); }, true,
     StoreDamage::All},
    // An empty file is what is left of a store whose bytes never reached the disk: it is no
    // new store, and its 300 messages are not gone without a word.
    {"emptied",
     [](const QString& path, QByteArray& bytes) {
         bytes.clear();
         ASSERT_TRUE(TestFiles::write(path, bytes));
     },
     true, StoreDamage::None},
    {"a folder in its place",
     [](const QString& path, QByteArray& bytes) {
         bytes.clear();
         ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
     },
     false, StoreDamage::None},
};

class DamagedChatMessageStore : public ::testing::TestWithParam<StoreDamage>
{
};

} // namespace

TEST_P(DamagedChatMessageStore, IsSetAsideAndWhatCanStillBeReadIsCarriedOver)
{
    const StoreDamage& damage = GetParam();
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("m%1").arg(i));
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
    EXPECT_TRUE(ChatMessageStore::damagedAlert().owed()) << "owed until the user has seen it";
    ChatMessageStore::damagedAlert().told();
    EXPECT_TRUE(QFileInfo(path).isFile());
    if (damage.keptAside)
        EXPECT_EQ(TestFiles::bytes(path + QStringLiteral(".unreadable")), bytes) << "kept as it was";
    else
        EXPECT_TRUE(QFileInfo(path + QStringLiteral(".unreadable")).isDir());
    const QStringList kept = storedIds(store);
    if (damage.kept == StoreDamage::Some) {
        EXPECT_GT(kept.size(), 0);
        EXPECT_LT(kept.size(), many.size());
        for (const QString& id : kept)
            EXPECT_TRUE(many.contains(id)) << id.toStdString();
    } else {
        EXPECT_EQ(kept, damage.kept == StoreDamage::All ? many : QStringList());
    }
    // The new store works.
    ASSERT_TRUE(store.save(messageAt(500)));
    EXPECT_EQ(store.message(QStringLiteral("m500")).value_or(ChatMessage()).messageId, "m500");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedChatMessageStore, ::testing::ValuesIn(storeDamages),
                         [](const ::testing::TestParamInfo<StoreDamage>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A new store is made whole before it takes its name: a start killed while making it leaves no
// empty file where no store was, and the next opening neither tells of damage nor keeps what the
// killed one left.
TEST(ChatMessageStore, AStartKilledWhileMakingANewStoreLeavesNoEmptyStore)
{
    for (const char* step : {"chat-store-new-file-made", "chat-store-new-file-filled"}) {
        SCOPED_TRACE(step);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("messages.sqlite"));
        openKilledAt(path, step);
        EXPECT_FALSE(QFileInfo::exists(path)) << "no store took the name before it was whole";
        int told = 0;
        QObject listener;
        ChatMessageStore::setAside().listen(&listener, [&told] { ++told; });
        {
            ChatMessageStore store(path);
            ASSERT_TRUE(store.save(messageAt(1)));
            EXPECT_EQ(storedIds(store), QStringList{"m1"});
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 0);
        EXPECT_FALSE(ChatMessageStore::damagedAlert().owed());
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".unreadable")));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".new"))) << "what the killed start left is gone";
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

// Each damage crossed with a kill at every step of the salvage: the next opening finishes it,
// with exactly what the salvage uninterrupted keeps (the unread ones unread), says so once, and
// keeps the damaged file as it was; the opening after that has nothing more to do.
TEST(ChatMessageStore, ASalvageKilledAtAnyStepIsFinishedAtTheNextOpening)
{
    const char* steps[] = {"", "chat-store-salvage-owed", "database-moved-before-its-logs", "chat-store-set-aside",
                           "chat-store-salvaged", "chat-store-salvage-committed"};
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray& bytes)> damage;
        bool allKept;
    } damages[] = {
        {"cut in half", [](const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }, false},
        {"the table's first page garbled",
         [](const QByteArray& bytes) { return withPageGarbled(bytes, rootPageOfMessages(bytes)); }, true},
    };
    for (const auto& damage : damages) {
        QStringList uninterrupted;
        int unreadUninterrupted = -1;
        for (const char* step : steps) {
            SCOPED_TRACE(std::string(damage.name) + ", killed at " + (*step ? step : "no step"));
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("messages.sqlite"));
            const QByteArray damaged = damage.damage(storeOfMessages(path));
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(TestFiles::write(path, damaged));
            if (*step)
                openKilledAt(path, step);

            int told = 0;
            QObject listener;
            ChatMessageStore::setAside().listen(&listener, [&told] { ++told; });
            {
                ChatMessageStore store(path);
                QCoreApplication::processEvents();
                EXPECT_EQ(told, 1);
                const QStringList kept = storedIds(store);
                if (!*step) {
                    uninterrupted = kept;
                    unreadUninterrupted = unreadIn(store);
                }
                EXPECT_EQ(kept, uninterrupted);
                EXPECT_EQ(unreadIn(store), unreadUninterrupted);
                if (damage.allKept) {
                    EXPECT_EQ(kept.size(), 300);
                    EXPECT_EQ(unreadIn(store), 10);
                } else {
                    EXPECT_GT(kept.size(), 0);
                }
                EXPECT_EQ(TestFiles::bytes(path + QStringLiteral(".unreadable")), damaged) << "kept as it was";
            }
            ChatMessageStore again(path);
            QCoreApplication::processEvents();
            EXPECT_EQ(told, 1) << "nothing more owed";
            EXPECT_EQ(storedIds(again), uninterrupted);
            EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.unreadable*")}, QDir::Files),
                      QStringList{"messages.sqlite.unreadable"})
                << "one file set aside, no salvage owed";
        }
    }
}

// A store SQLite could not read, though nothing showed it damaged, is no damaged store: one
// failed opening is tried again at once; while every opening fails the store stays as it is, the
// user is told it cannot be read now, and a later call reads it whole.
TEST(ChatMessageStore, AStoreThatCannotBeReadNowIsKeptAndReadOnceItCanBe)
{
    const struct {
        const char* name;
        int failedOpens;  // -1: every one while the disk fails
        bool toldUnreadable;
    } cases[] = {
        {"one failed opening (SQLite tries twice)", 2, false},
        {"every opening failing", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("messages.sqlite"));
        const QByteArray bytes = storeOfMessages(path);
        int toldDamaged = 0;
        int toldUnreadable = 0;
        QObject listener;
        ChatMessageStore::setAside().listen(&listener, [&toldDamaged] { ++toldDamaged; });
        ChatMessageStore::unreadableNow().listen(&listener, [&toldUnreadable] { ++toldUnreadable; });

        std::optional<ChatMessageStore> store;
        {
            FailingDisk disk = FailingDisk::opensOf("messages.sqlite", EIO, c.failedOpens);
            store.emplace(path);
            EXPECT_EQ(store->isOpen(), !c.toldUnreadable);
            EXPECT_EQ(store->messageCount(QStringLiteral("alice"), false), c.toldUnreadable ? 0 : 300);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(toldDamaged, 0);
        EXPECT_EQ(toldUnreadable, c.toldUnreadable ? 1 : 0) << "once, however many calls failed";
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".unreadable")));
        EXPECT_EQ(storedIds(*store).size(), 300) << "read once it can be";
        EXPECT_EQ(unreadIn(*store), 10);
        EXPECT_TRUE(store->isOpen());
        QCoreApplication::processEvents();
        EXPECT_EQ(toldDamaged, 0);
    }
}
