// The 21-day plan operations name the stored session in every request, even an empty one.
#include "EndpointTestFixture.h"

#include "api/QuenvarClient.h"

TEST_F(EndpointTest, PlanRequestsCarryTheStoredSessionKeyInTheirOwnDictionary)
{
    const struct
    {
        const char* name;
        std::function<QString()> storedKey;
        QString callersKey;   // null: the caller sets none
        QString sent;         // null: the request carries none
    } cases[] = {
        {"a stored key replaces the caller's", [] { return QStringLiteral("stored-key"); },
         QStringLiteral("callers-key"), QStringLiteral("stored-key")},
        {"an empty stored key goes out empty", [] { return QStringLiteral(""); }, QStringLiteral("callers-key"),
         QStringLiteral("")},
        {"without a stored key the caller's is taken out", [] { return QString(); }, QStringLiteral("callers-key"),
         QString()},
        {"without either there is none", [] { return QString(); }, QString(), QString()},
    };
    const QString planStart = QStringLiteral("/api/v5/twentyone_plans/plan_start.json");
    const QString planCancel = QStringLiteral("/api/v5/twentyone_plans/user_plan_cancel.json");
    server->on("GET", planStart, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("plan_start"), QVariantMap()}}));
    server->on("PUT", planCancel, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("cancel_flag"), 1}}));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PublicParameters::setSessionKeySource(c.storedKey);
        QVariantMap day{{QStringLiteral("user_id"), QStringLiteral("42")},
                        {QStringLiteral("created_date"), QStringLiteral("2015-07-04")},
                        {QStringLiteral("current_date"), QStringLiteral("2015-07-04")}};
        QVariantMap user{{QStringLiteral("user_id"), QStringLiteral("42")}};
        if (!c.callersKey.isNull()) {
            day.insert(QStringLiteral("terminal_user_session_key"), c.callersKey);
            user.insert(QStringLiteral("terminal_user_session_key"), c.callersKey);
        }

        ClientCompletionRecorder read;
        QuenvarClient::sharedClient()->twentyonePlans_getCurrentDayHasMeasuremented(day, read.block());
        ASSERT_TRUE(read.wait());
        const RecordedRequest get = server->lastRequest();
        ClientCompletionRecorder write;
        QuenvarClient::sharedClient()->twentyonePlans_canclePlan(user, write.block());
        ASSERT_TRUE(write.wait());
        const RecordedRequest put = server->lastRequest();

        for (const RecordedRequest& request : {get, put})
            EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), c.sent) << request.verb.constData();
        // A GET carries the key in its query, a PUT in its form body.
        EXPECT_TRUE(get.form.isEmpty());
        EXPECT_TRUE(put.query.isEmpty());
        EXPECT_EQ(day.value(QStringLiteral("terminal_user_session_key")).toString(), c.sent);
        EXPECT_EQ(day.contains(QStringLiteral("terminal_user_session_key")), !c.sent.isNull());
        EXPECT_EQ(user.value(QStringLiteral("terminal_user_session_key")).toString(), c.sent);
        EXPECT_EQ(day.value(QStringLiteral("app_id")), QStringLiteral("Quenvar_Bodyfat"));
    }
}
