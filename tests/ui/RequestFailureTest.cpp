#include "ui/RequestFailure.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A server message is shown as sent only when it holds no Latin letter; anything else reads as a
// network failure.
TEST(RequestFailure, ShowsServerMessagesWithoutLatinLettersAsSent)
{
    const struct {
        const char* message;
        bool shownAsSent;
    } cases[] = {
        {"该设备已被绑定", true},
        {"设备_已绑定[2]", true},  // brackets and underscores lie between "Z" and "a" but are no letters
        {"设备 ^ 已绑定", true},
        {"Device bound", false},
        {"设备error", false},
    };
    for (const auto& c : cases) {
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(RequestFailure::shownText(message),
                  c.shownAsSent ? message : RequestFailure::badNetworkText())
            << c.message;
    }
}

} // namespace
