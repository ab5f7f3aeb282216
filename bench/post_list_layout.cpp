// The post lists' two costs: laying out 1,000 posts with three review lines each while the names
// go through a remarks file of 500 people, against measuring the same texts alone; and the
// reload of the liked row on a list of 1,000 post rows, against reloading the same table of one-label
// rows.
#include "community/posts/PostsLabelText.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/rules/PostsCellFrame.h"
#include "platform/foundation/AppHome.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "ui/ZazAzozuvTool.h"

#include "support/BenchMain.h"

#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPosts = 1000;

QVariantMap benchPost(int i)
{
    QVariantList thread;
    for (int r = 0; r < 3; ++r)
        thread << QVariantMap{{"user_id", 2000 + (i + r) % 700}, {"account_name", QStringLiteral("读者%1").arg(r)},
                              {"content", QStringLiteral("第%1条评论，说得对").arg(r).repeated(1 + (i + r) % 3)},
                              {"topic_to", r == 0 ? 0 : 2000 + i % 700}, {"topic_to_name", "读者0"}};
    return {{"topic_id", i},
            {"content", QStringLiteral("今天称了体重，比上周轻了%1公斤，继续加油！").arg(i % 5).repeated(1 + i % 3)},
            {"like_count", i},
            {"review_count", 3},
            {"updated_at", "2026-12-14 09:00:00"},
            {"like_list", QVariantList{QVariantMap{{"user_id", 2000 + i % 600}, {"account_name", "点赞者"}}}},
            {"review_list", QVariantList{QVariant(thread)}},
            {"user_info", QVariantMap{{"user_id", 2000 + i % 800}, {"account_name", QStringLiteral("作者%1").arg(i)}}}};
}

// The app's measure and a home whose remarks file names 500 people.
struct PostListBenchHome {
    QTemporaryDir home;
    QList<std::shared_ptr<Posts>> posts;
    PostListBenchHome()
    {
        AppHome::setPath(home.path());
        for (int i = 0; i < 500; ++i)
            ZazAzozuvTool::updateRemarkWithUserId(2000 + i, QStringLiteral("备注%1").arg(i));
        PostsLayoutText::install(std::make_shared<PostsLabelText>());
        for (int i = 0; i < kPosts; ++i)
            posts << std::make_shared<Posts>(benchPost(i));
    }
    ~PostListBenchHome() { PostsLayoutText::install(nullptr); }
};

void BM_LayoutThousandPosts(benchmark::State& state)
{
    PostListBenchHome setUp;
    for (const auto& posts : setUp.posts)
        if (PostsCellFrame(posts).cellHeight() <= 0)
            state.SkipWithError("a post was laid out with no height");
    for (auto _ : state) {
        for (const auto& posts : setUp.posts) {
            PostsCellFrame frame(posts);
            benchmark::DoNotOptimize(frame.cellHeight());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
}

void BM_BaselineMeasureTheSameTexts(benchmark::State& state)
{
    PostListBenchHome setUp;
    const PostsLayoutText& text = PostsLayoutText::current();
    QList<QStringList> texts;
    for (const auto& posts : setUp.posts) {
        QStringList lines{posts->content()};
        for (const QVariant& review : posts->reviewList()->first().toList())
            lines << review.toMap().value("account_name").toString() + ":" + review.toMap().value("content").toString();
        texts << lines;
    }
    for (auto _ : state) {
        for (const QStringList& lines : texts) {
            benchmark::DoNotOptimize(text.textSize(lines.first(), PostsCellFrame::contentStyle(), 246));
            for (int i = 1; i < lines.size(); ++i)
                benchmark::DoNotOptimize(text.textSize(lines.at(i), ReviewCellFrame::textStyle(false), 265));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
}

// The list's table: post rows on their frames, or one-label rows of the same heights.
class BenchPostRows : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<std::shared_ptr<PostsCellFrame>> frames;
    bool plain = false;
    int numberOfRows(TableView*, int) override { return int(frames.size()); }
    int heightForRow(TableView*, const IndexPath& ip) override { return int(frames.at(ip.row)->cellHeight()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        if (plain) {
            TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("plain"));
            if (!cell)
                cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("plain"));
            cell->textLabel()->setText(frames.at(ip.row)->posts()->content());
            return cell;
        }
        auto* cell = static_cast<PostsTableViewCell*>(table->dequeueReusableCell(QStringLiteral("PostsTableViewCell")));
        if (!cell)
            cell = new PostsTableViewCell(QStringLiteral("PostsTableViewCell"));
        cell->setPostsCellFrame(frames.at(ip.row));
        return cell;
    }
};

void reloadAfterLike(benchmark::State& state, bool plain)
{
    PostListBenchHome setUp;
    BenchPostRows rows;
    rows.plain = plain;
    for (const auto& posts : setUp.posts)
        rows.frames << std::make_shared<PostsCellFrame>(posts);
    TableView table(TableView::Style::Plain);
    table.resize(320, 504);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    table.reloadData();
    int like = 0;
    for (auto _ : state) {
        // The list lays the liked row out anew and reloads that row; the baseline reloads the
        // whole table of one-label rows, the cost of the cheapest full reload.
        const auto& posts = rows.frames.first()->posts();
        posts->setLikeCount(++like);
        rows.frames[0] = std::make_shared<PostsCellFrame>(posts);
        if (plain)
            table.reloadData();
        else
            table.reloadRows({IndexPath{0, 0}});
        QApplication::processEvents();
    }
}

void BM_ReloadAfterLikeOnPostRows(benchmark::State& state)
{
    reloadAfterLike(state, false);
}

void BM_BaselineReloadOneLabelRows(benchmark::State& state)
{
    reloadAfterLike(state, true);
}

} // namespace

BENCHMARK(BM_LayoutThousandPosts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineMeasureTheSameTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterLikeOnPostRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineReloadOneLabelRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // A post's layout is measuring its texts; its pictures' and counts' frames may add as much
    // again. A like reloads one row of a post cell of many labels: eight times a full reload of
    // one-label rows is still about a millisecond, far within a frame.
    return runWidgetBenchmarks(argc, argv,
                               {{"BM_LayoutThousandPosts", "BM_BaselineMeasureTheSameTexts", 2, "the same texts measured"},
                                {"BM_ReloadAfterLikeOnPostRows", "BM_BaselineReloadOneLabelRows", 8,
                                 "a full reload of the same table with one-label rows"}});
}
