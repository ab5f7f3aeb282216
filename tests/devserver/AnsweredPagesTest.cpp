#include "AnsweredPages.h"
#include "DevServerDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class AnsweredPagesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (auto* database : {&own, &other}) {
            *database = std::make_unique<DevServerDatabase>(folder.path());
            QString error;
            ASSERT_TRUE((*database)->open(&error)) << error.toStdString();
        }
    }

    // A page kept and then looked up in one read, as a request does.
    std::optional<QByteArray> keptAfter(AnsweredPages& pages, const std::function<void()>& between)
    {
        {
            const DevServerDatabase::ReadTransaction reading(*own);
            pages.keep("page", "answer");
        }
        between();
        const DevServerDatabase::ReadTransaction reading(*own);
        return pages.find("page");
    }

    QTemporaryDir folder;
    std::unique_ptr<DevServerDatabase> own, other;
};

} // namespace

// Reads leave a kept page; a write of any kind, through the page's own connection or any other,
// drops it.
TEST_F(AnsweredPagesTest, AKeptPageLastsUntilAnyWriteToTheFile)
{
    // Flips a mark of every post: a change to the rows every page is read from.
    const auto flip = [](DevServerDatabase& database) {
        return database.execute(QStringLiteral("UPDATE community_topics SET hot = 1 - hot"));
    };
    struct Case {
        const char* what;
        std::function<void()> between;
        bool kept;
    };
    const std::vector<Case> cases{
        {"nothing", [] {}, true},
        {"reads of its own and of another connection",
         [&] {
             const DevServerDatabase::ReadTransaction reading(*own);
             own->rows(QStringLiteral("SELECT id FROM community_topics"));
             other->rows(QStringLiteral("SELECT id FROM community_topics"));
         },
         true},
        {"a write through its own connection", [&] { ASSERT_TRUE(flip(*own)); }, false},
        {"a transaction of its own connection", [&] { ASSERT_TRUE(own->transaction([&] { return flip(*own); })); }, false},
        {"a write rolled back", [&] { own->transaction([&] { return flip(*own) && false; }); }, false},
        {"a write through another connection", [&] { ASSERT_TRUE(flip(*other)); }, false},
        {"a transaction of another connection", [&] { ASSERT_TRUE(other->transaction([&] { return flip(*other); })); }, false},
    };
    for (const Case& c : cases) {
        AnsweredPages pages(*own);
        const std::optional<QByteArray> found = keptAfter(pages, c.between);
        EXPECT_EQ(found.has_value(), c.kept) << c.what;
        if (c.kept)
            EXPECT_EQ(found.value_or(QByteArray()), "answer") << c.what;
    }
}

// However many askers, the kept bytes stay within the budget; an answer larger than it is not kept.
TEST_F(AnsweredPagesTest, KeptPagesStayWithinTheirBudget)
{
    AnsweredPages pages(*own, 100);
    const DevServerDatabase::ReadTransaction reading(*own);
    pages.keep("a", QByteArray(59, 'a'));
    EXPECT_TRUE(pages.find("a").has_value());
    pages.keep("b", QByteArray(59, 'b'));
    EXPECT_EQ(pages.find("b").value_or(QByteArray()), QByteArray(59, 'b'));
    EXPECT_FALSE(pages.find("a").has_value());
    pages.keep("c", QByteArray(39, 'c'));
    EXPECT_TRUE(pages.find("b").has_value());
    EXPECT_TRUE(pages.find("c").has_value());
    pages.keep("huge", QByteArray(101, 'h'));
    EXPECT_FALSE(pages.find("huge").has_value());
    EXPECT_TRUE(pages.find("b").has_value());
}
