// When a live reading is saved at once, with the child notice, or only after a confirmation.
#include "measure/ReadingValidation.h"

#include <gtest/gtest.h>

#include <vector>

using Verdict = ReadingValidation::Verdict;

TEST(ReadingValidationTest, WeightJumpAndChildWithoutBodyFat)
{
    const QDate today(2015, 6, 1);
    const QVariantMap last60{{"weight", "60.0"}};
    const QVariantMap adult{{"birthday", "1985-02-03"}};
    const QVariantMap child8{{"birthday", "2007-09-09"}};
    const QVariantMap child11{{"birthday", "2004-01-01"}};
    auto reading = [](const char* weight, const char* fat) {
        return QStringList{"500", "1", weight, fat, "10.0"};
    };

    struct Case {
        const char* what;
        QStringList values;
        QVariantMap user;
        QVariantMap newest;
        const char* userMode;
        Verdict verdict;
    };
    const std::vector<Case> cases{
        {"first measurement, any weight", reading("90.0", "0"), child8, {}, "0", Verdict::SaveNow},
        {"3.0 kg up is no jump", reading("63.0", "20.0"), adult, last60, "0", Verdict::SaveNow},
        {"3.1 kg up asks", reading("63.1", "20.0"), adult, last60, "0", Verdict::AskToConfirm},
        {"3.1 kg down asks", reading("56.9", "20.0"), adult, last60, "0", Verdict::AskToConfirm},
        {"child of 8 without fat: notice, no weight check", reading("70.0", "0"), child8, last60, "0",
         Verdict::SaveWithChildNotice},
        {"in baby mode the weight check applies", reading("70.0", "0"), child8, last60, "3", Verdict::AskToConfirm},
        {"\"0.0\" is a measured body fat", reading("70.0", "0.0"), child8, last60, "0", Verdict::AskToConfirm},
        {"at 11 the weight check applies", reading("70.0", "0"), child11, last60, "0", Verdict::AskToConfirm},
        {"no birthday: no child", reading("70.0", "0"), {}, last60, "0", Verdict::AskToConfirm},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadingValidation::check(c.values, c.user, c.newest, c.userMode, today), c.verdict) << c.what;
}
