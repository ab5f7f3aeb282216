// The test hook that answers some paths late: which paths, how late, and settings it ignores.
#include "ReplyDelay.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ReplyDelay, OnlyTheNamedPathsWaitAndABrokenSettingDelaysNothing)
{
    struct Case {
        const char* setting;
        const char* path;
        int milliseconds;
    };
    const QList<Case> cases{
        {"400:/v5/diaries.json,diaries/delete", "/api/v5/diaries.json", 400},
        {"400:/v5/diaries.json,diaries/delete", "/api/v5/diaries/delete.json", 400},
        {"400:/v5/diaries.json,diaries/delete", "/api/v5/diaries/list.json", 0},
        {"400:/v5/diaries.json", "/api/v5/users/sign_up.json", 0},
        {"", "/api/v5/diaries.json", 0},
        {"diaries", "/api/v5/diaries.json", 0},
        {"-5:diaries", "/api/v5/diaries.json", 0},
        {"soon:diaries", "/api/v5/diaries.json", 0},
        {"400:", "/api/v5/diaries.json", 0},
        {"999999:diaries", "/api/v5/diaries.json", 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.path);
        EXPECT_EQ(ReplyDelay(QByteArray(c.setting)).millisecondsFor(QString::fromLatin1(c.path)), c.milliseconds);
    }
}
