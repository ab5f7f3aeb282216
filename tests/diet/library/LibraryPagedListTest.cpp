#include "diet/rules/LibraryPagedList.h"

#include <gtest/gtest.h>

namespace {

QVariantMap pagedItem(int id, const char* flag = "0")
{
    return {{"food_id", QString::number(id)}, {"collect_flag", flag}};
}

QVariantList pagedItems(std::initializer_list<int> pagedIds)
{
    QVariantList list;
    for (int id : pagedIds)
        list.append(pagedItem(id));
    return list;
}

QList<int> pagedIds(const LibraryPagedList& list)
{
    QList<int> out;
    for (const QVariant& record : list.records())
        out.append(record.toMap().value("food_id").toInt());
    return out;
}

TEST(LibraryPagedListTest, PagesFollowTheServersNumber)
{
    struct Step {
        QVariantMap reply;
        int pageAsked;
        QList<int> rows;
        int pageAfter;
    };
    const Step steps[] = {
        {{{"foods", pagedItems({3, 4})}, {"page", "2"}}, 2, {1, 2, 3, 4}, 2},
        {{{"foods", QVariantList{}}, {"page", 3}}, 3, {1, 2, 3, 4}, 3},
        // No "page": the page asked stays, so the next pull does not ask for page 1 again.
        {{{"foods", pagedItems({5})}}, 4, {1, 2, 3, 4, 5}, 4},
        {{{"foods", "not a list"}, {"page", "5"}}, 5, {1, 2, 3, 4, 5}, 5},
    };
    LibraryPagedList list(pagedItems({1, 2}));
    EXPECT_EQ(list.currentPage(), 1);
    for (const Step& step : steps) {
        const auto request = list.nextPage();
        EXPECT_EQ(request.page, step.pageAsked);
        EXPECT_FALSE(request.search);
        EXPECT_TRUE(list.applyPage(request, step.reply, "foods"));
        EXPECT_EQ(pagedIds(list), step.rows);
        EXPECT_EQ(list.currentPage(), step.pageAfter);
    }
}

TEST(LibraryPagedListTest, ASearchTakesEffectWithItsReply)
{
    LibraryPagedList list(pagedItems({1, 2}));
    list.applyPage(list.nextPage(), {{"foods", pagedItems({3})}, {"page", 2}}, "foods");
    // A search that failed or was never sent leaves paging on the shown list.
    const auto beforeSearch = list.nextPage();
    EXPECT_EQ(beforeSearch.page, 3);
    EXPECT_FALSE(beforeSearch.search);

    EXPECT_FALSE(list.applySearch("苹果", pagedItems({10, 11})));
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_TRUE(list.isSearch());
    const auto searchPage = list.nextPage();
    EXPECT_EQ(searchPage.page, 2);
    EXPECT_TRUE(searchPage.search);
    EXPECT_EQ(searchPage.content, "苹果");

    // The category page asked before the search comes back late: it belongs to another list.
    EXPECT_FALSE(list.applyPage(beforeSearch, {{"foods", pagedItems({4})}, {"page", 3}}, "foods"));
    EXPECT_EQ(pagedIds(list), (QList<int>{10, 11}));
    EXPECT_EQ(list.currentPage(), 1);

    EXPECT_TRUE(list.applyPage(searchPage, {{"foods", pagedItems({12})}, {"page", 2}}, "foods"));
    EXPECT_EQ(pagedIds(list), (QList<int>{10, 11, 12}));
    EXPECT_TRUE(list.applySearch("  ", {})) << "an empty result";
}

TEST(LibraryPagedListTest, CollectReportsNeedTheRowStillThere)
{
    LibraryPagedList list(pagedItems({1, 2, 3}));
    EXPECT_TRUE(list.setCollected(1, 2, "food_id", true));
    EXPECT_EQ(list.records().at(1).toMap().value("collect_flag"), "1");
    EXPECT_FALSE(list.setCollected(0, 2, "food_id", true)) << "another pagedItem at that row";
    EXPECT_EQ(list.records().at(0).toMap().value("collect_flag"), "0");
    EXPECT_FALSE(list.setCollected(3, 4, "food_id", true));
    EXPECT_FALSE(list.setCollected(-1, 1, "food_id", true));
    EXPECT_TRUE(list.setCollected(1, 2, "food_id", false));
    EXPECT_EQ(list.records().at(1).toMap().value("collect_flag"), "0");
}

TEST(LibraryPagedListTest, TheCollectionKeepsOneRowPerItem)
{
    LibraryPagedList list(pagedItems({1, 2, 2, 3}));
    list.putOnTop(pagedItem(3, "1"), "food_id");
    EXPECT_EQ(pagedIds(list), (QList<int>{3, 1, 2, 2})) << "moved to the top, not doubled";
    list.putOnTop(pagedItem(9, "1"), "food_id");
    EXPECT_EQ(pagedIds(list), (QList<int>{9, 3, 1, 2, 2}));
    EXPECT_TRUE(list.removeFirst(2, "food_id"));
    EXPECT_EQ(pagedIds(list), (QList<int>{9, 3, 1, 2})) << "the upper one goes";
    EXPECT_FALSE(list.removeFirst(42, "food_id"));
    EXPECT_EQ(list.count(), 4);
}

} // namespace
