// A change's completion: the phone's side follows every success whether or not the screen that
// sent it is still there; the screen only shows the outcome, and only while it exists.
#include "api/ServerChange.h"

#include "support/QtPrinters.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

TEST(ServerChange, ThePhonesSideFollowsEverySuccessAndTheScreenOnlyShows)
{
    struct Case {
        const char* name;
        bool screenLeft;
        bool fails;
        QStringList happened;
    };
    const QList<Case> cases{
        {"answered while the screen is there", false, false, {"phone 7", "shown 8"}},
        {"answered after the screen was left", true, false, {"phone 7"}},
        {"refused while the screen is there", false, true, {"shown failure 无权操作"}},
        {"refused after the screen was left", true, true, {"gone 无权操作"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList happened;
        auto screen = std::make_unique<QObject>();
        const ClientCompletionBlock completion = ServerChange<int>::completion(
            screen.get(),
            [&happened](const QVariant& result) {
                happened << QStringLiteral("phone %1").arg(result.toInt());
                return result.toInt() + 1;
            },
            [&happened](const std::optional<int>& outcome, const std::optional<ClientError>& error) {
                EXPECT_NE(outcome.has_value(), error.has_value());
                happened << (outcome ? QStringLiteral("shown %1").arg(*outcome)
                                     : QStringLiteral("shown failure ") + error->domain());
            },
            [&happened](const ClientError& error) { happened << QStringLiteral("gone ") + error.domain(); });
        if (c.screenLeft)
            screen.reset();
        if (c.fails)
            completion(QVariant(), ClientError(QStringLiteral("无权操作"), 50000));
        else
            completion(7, std::nullopt);
        EXPECT_EQ(happened, c.happened);
    }
}

TEST(ServerChange, AScreenLeftWithoutAWordForFailuresHearsNothing)
{
    bool shown = false;
    auto screen = std::make_unique<QObject>();
    const ClientCompletionBlock completion = ServerChange<bool>::completion(
        screen.get(), [](const QVariant&) { return true; },
        [&shown](const std::optional<bool>&, const std::optional<ClientError>&) { shown = true; });
    screen.reset();
    completion(QVariant(), ClientError(ClientError::networkErrorDomain(), 5));
    EXPECT_FALSE(shown);
}
