// Unfolding one thread of a long post rebuilds the layout of every review row, as the details
// screen does; the baseline measures each review's text once, the least any layout must do.
#include "community/details/ReviewRowFrame.h"
#include "community/details/RowTextMeasure.h"
#include "community/rules/ReviewThreadList.h"
#include "ui/AppFont.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// 400 threads of 5 reviews: a comment and four replies of varied length.
QVariantList longPost()
{
    QVariantList threads;
    int id = 1;
    for (int t = 0; t < 400; ++t) {
        const int comment = id;
        QVariantList thread;
        for (int r = 0; r < 5; ++r, ++id) {
            QVariantMap review{{"id", id},
                               {"user_id", 1000 + id},
                               {"account_name", QStringLiteral("读者%1").arg(id)},
                               {"content", QStringLiteral("这是第%1条评论，").arg(id).repeated(1 + id % 4)},
                               {"created_at", "2026-12-14 10:00:00"}};
            if (r > 0) {
                review.insert("re_id", comment);
                review.insert("topic_to", 1000 + id - 1);
                review.insert("topic_to_name", QStringLiteral("读者%1").arg(id - 1));
            }
            thread.append(review);
        }
        if (t % 2 == 0)  // every other thread long enough to fold
            thread.append(thread.last());
        threads.append(QVariant(thread));
    }
    return threads;
}

void BM_RefoldRebuildsEveryRowLayout(benchmark::State& state)
{
    ReviewThreadList list;
    list.setThreads(longPost());
    for (auto _ : state) {
        list.toggleThread(200);
        std::vector<std::shared_ptr<ReviewRowFrame>> frames;
        for (const ReviewThreadList::Row& row : list.rows())
            frames.push_back(std::make_shared<ReviewRowFrame>(row.item, row.thread));
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * list.rowCount());
}

void BM_BaselineMeasureEachTextOnce(benchmark::State& state)
{
    ReviewThreadList list;
    list.setThreads(longPost());
    const QFont font = AppFont::font(12);
    for (auto _ : state) {
        for (const ReviewThreadList::Row& row : list.rows())
            benchmark::DoNotOptimize(RowTextMeasure::fittedFrame(row.item.value("content").toString(), font, 5,
                                                                 QPointF(20, 30), 290));
    }
    state.SetItemsProcessed(state.iterations() * list.rowCount());
}

} // namespace

BENCHMARK(BM_RefoldRebuildsEveryRowLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineMeasureEachTextOnce)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, {{"BM_RefoldRebuildsEveryRowLayout", "BM_BaselineMeasureEachTextOnce", 0}});
}
