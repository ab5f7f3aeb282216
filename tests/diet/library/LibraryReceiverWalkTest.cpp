#include "diet/rules/LibraryReceiverWalk.h"

#include "FakeLibraryScreens.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LibraryReceiverWalkTest, ExactClassesOnly)
{
    const QStringList day = LibraryReceiverWalk::dayScreens();
    struct Case {
        const char* what;
        QList<int> stack;  // 0 diary, 1 plan editor, 2 lookalike, 3 other
        int fromBottom;
    };
    const Case cases[] = {
        {"the diary alone", {0, 3, 3}, 0},
        {"both: the one nearer the bottom", {3, 1, 0, 3}, 1},
        {"a subclass does not count", {2, 3}, -1},
        {"the lookalike below the diary", {2, 0}, 1},
        {"neither", {3, 3}, -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<QObject>> owned;
        QList<QObject*> stack;
        for (int kind : c.stack) {
            switch (kind) {
            case 0: owned.emplace_back(new fakes::DietAndSportsMainViewController); break;
            case 1: owned.emplace_back(new fakes::EditFitnessMethodViewController); break;
            case 2: owned.emplace_back(new fakes::DiaryLookalike); break;
            default: owned.emplace_back(new QObject); break;
            }
            stack.append(owned.back().get());
        }
        EXPECT_EQ(LibraryReceiverWalk::firstFromBottom(stack, day), c.fromBottom) << c.what;
    }
}

TEST(LibraryReceiverWalkTest, FromTheTopTheNearestWins)
{
    fakes::DietAndSportsMainViewController diary;
    fakes::EditFitnessMethodViewController editor;
    QObject other;
    const QList<QObject*> stack{&diary, &other, &editor, &other};
    EXPECT_EQ(LibraryReceiverWalk::firstFromTop(stack, LibraryReceiverWalk::dayScreens()), 2);
    EXPECT_EQ(LibraryReceiverWalk::firstFromTop(stack, {"DietAndSportsMainViewController"}), 0);
    EXPECT_EQ(LibraryReceiverWalk::firstFromTop({}, LibraryReceiverWalk::addReturnTargets()), -1);
}

} // namespace
