// A conversation of 10,000 stored messages: the chat screen's first page (the newest 20 read from
// the message store and turned into rows), a pull (40), and 1,000 arriving messages (each stored
// and turned into rows), each against building the same rows from messages already in memory.
#include "chat/rules/ChatRowBuilder.h"
#include "platform/sdk/ChatMessageStore.h"

#include "support/BenchMain.h"
#include "support/RatioReport.h"
#include "support/ScratchFolder.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStored = 10000;
constexpr int kArrivals = 1000;
const QString kPartner = QStringLiteral("bob");
const QDateTime kStart = QDateTime::fromString(QStringLiteral("2026-01-01T08:00:00"), Qt::ISODate);

ChatMessage messageAt(int i)
{
    ChatMessage message;
    message.messageId = QStringLiteral("m%1").arg(i);
    message.from = i % 3 == 0 ? QStringLiteral("alice") : kPartner;
    message.to = i % 3 == 0 ? kPartner : QStringLiteral("alice");
    message.conversationChatter = kPartner;
    // Now and then more than a minute apart, so some time rows are made.
    message.timestamp = kStart.addSecs(i * 45);
    message.messageBodies = {ChatMessageBody::textBody(QStringLiteral("第%1条消息，今天体重62.5公斤").arg(i))};
    message.isRead = true;
    return message;
}

struct Conversation {
    std::unique_ptr<QTemporaryDir> folder = ramScratchFolder();
    std::unique_ptr<ChatMessageStore> store;

    Conversation()
    {
        store = std::make_unique<ChatMessageStore>(QDir(folder->path()).filePath(QStringLiteral("messages.sqlite")));
        for (int i = 0; i < kStored; ++i)
            store->save(messageAt(i));
    }
};

Conversation& conversation()
{
    static Conversation made;
    return made;
}

ChatRowBuilder builder()
{
    return ChatRowBuilder(QStringLiteral("alice"), ChatTimeText::Clock::TwentyFourHour, [] { return kStart.addDays(7); });
}

void page(benchmark::State& state, int count)
{
    ChatMessageStore& store = *conversation().store;
    for (auto _ : state) {
        ChatRowBuilder rows = builder();
        const qint64 bound = store.latestMessage(kPartner, false)->timestampMs() + 1;
        const QList<ChatMessage> page = store.messagesBefore(kPartner, false, bound, count);
        if (page.size() != count) {
            state.SkipWithError("the store did not give the page");
            break;
        }
        benchmark::DoNotOptimize(rows.rows(page));
    }
}

void rowsAlone(benchmark::State& state, int count)
{
    QList<ChatMessage> messages;
    for (int i = kStored - count; i < kStored; ++i)
        messages.append(messageAt(i));
    for (auto _ : state) {
        ChatRowBuilder rows = builder();
        benchmark::DoNotOptimize(rows.rows(messages));
    }
}

void BM_ChatFirstPage(benchmark::State& state) { page(state, 20); }
void BM_ChatPull(benchmark::State& state) { page(state, 40); }
void BM_RowsAlone20(benchmark::State& state) { rowsAlone(state, 20); }
void BM_RowsAlone40(benchmark::State& state) { rowsAlone(state, 40); }

void BM_ChatThousandArrivals(benchmark::State& state)
{
    ChatMessageStore& store = *conversation().store;
    int round = 0;
    for (auto _ : state) {
        ChatRowBuilder rows = builder();
        for (int i = 0; i < kArrivals; ++i) {
            ChatMessage message = messageAt(kStored + i);
            message.messageId = QStringLiteral("a%1-%2").arg(round).arg(i);
            store.save(message);
            benchmark::DoNotOptimize(rows.rows(message));
        }
        state.PauseTiming();
        // Every arrival was kept: the newest one is the last that came.
        const bool stored =
            store.latestMessage(kPartner, false)->messageId == QStringLiteral("a%1-%2").arg(round).arg(kArrivals - 1);
        for (int i = 0; i < kArrivals; ++i)
            store.remove(QStringLiteral("a%1-%2").arg(round).arg(i));
        ++round;
        state.ResumeTiming();
        if (!stored) {
            state.SkipWithError("an arrival was not stored");
            break;
        }
    }
}

void BM_RowsAloneThousand(benchmark::State& state)
{
    QList<ChatMessage> messages;
    for (int i = 0; i < kArrivals; ++i)
        messages.append(messageAt(kStored + i));
    for (auto _ : state) {
        ChatRowBuilder rows = builder();
        for (const ChatMessage& message : messages)
            benchmark::DoNotOptimize(rows.rows(message));
    }
}

BENCHMARK(BM_ChatFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowsAlone20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatPull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowsAlone40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatThousandArrivals)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowsAloneThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    const std::string rowsAlone = "the same rows built from messages already in memory";
    // A page read from 10,000 stored messages may cost nine times its rows and still show well
    // within a frame; an arrival is stored with a commit before its rows, tens of microseconds.
    return runBenchmarks(argc, argv,
                         {{{"BM_ChatFirstPage", "BM_RowsAlone20", 10, rowsAlone},
                           {"BM_ChatPull", "BM_RowsAlone40", 10, rowsAlone},
                           {"BM_ChatThousandArrivals/iterations:5", "BM_RowsAloneThousand/iterations:5", 25, rowsAlone}},
                          [] { conversation(); }});
}
