// What one request may ask of the server: how many fields it holds, the energies a diary
// takes, how many wrong passwords a login and a client may try within an hour, how many rows
// one upload stores, how long and how frequent feedback is; each refusal leaves the database as
// it was.
#include "DevServerFixture.h"

#include "ApiRequest.h"
#include "DevServerDatabase.h"
#include "SignInThrottle.h"
#include "SystemTabRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

using Fields = QList<QPair<QString, QString>>;

class RequestLimitsTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        side = std::make_unique<DevServerDatabase>(folder.path());
        QString error;
        ASSERT_TRUE(side->open(&error)) << error.toStdString();
    }

    qint64 count(const QString& sql, const QVariantList& arguments = {})
    {
        return side->row(sql, arguments).value("n").toLongLong();
    }

    std::unique_ptr<DevServerDatabase> side;
};

QByteArray manyFields(int count, const QByteArray& prefix = "f")
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += (i ? "&" : "") + prefix + QByteArray::number(i) + "=1";
    return body;
}

QByteArray manyParts(int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += "--b\r\nContent-Disposition: form-data; name=\"f" + QByteArray::number(i) + "\"\r\n\r\n1\r\n";
    return body + "--b--\r\n";
}

} // namespace

TEST_F(RequestLimitsTest, ARequestHoldsAtMostFiveThousandFields)
{
    const int most = ApiRequest::maxFields;
    const struct {
        const char* name;
        QByteArray target;
        QByteArray contentType;
        QByteArray body;
        bool refused;
    } cases[] = {
        {"a form of the most fields", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded", manyFields(most), false},
        {"a form of one more", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded", manyFields(most + 1), true},
        {"empty pairs do not count", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
         manyFields(most) + QByteArray(3 * most, '&'), false},
        {"the query and the body together", "/api/v5/users/sign_up.json?" + manyFields(most / 2, "q"),
         "application/x-www-form-urlencoded", manyFields(most / 2 + 1), true},
        {"a query alone", "/api/v5/users/sign_up.json?" + manyFields(most + 1), "", "", true},
        {"parts of a multipart body", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b", manyParts(most + 1),
         true},
        {"a multipart body of the most parts", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b",
         manyParts(most), false},
        // Refused at the part past the most, before anything after it is read.
        {"parts past the most, then a broken one", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b",
         manyParts(most + 1).replace("--b--\r\n", "--b\r\nbroken\r\n\r\n1\r\n--b--\r\n"), true},
    };
    for (const auto& sample : cases) {
        const ApiReply reply = server->answer("POST", sample.target, sample.contentType, sample.body);
        if (sample.refused) {
            EXPECT_EQ(reply.code(), ApiReply::MalformedRequest) << sample.name;
            EXPECT_EQ(reply.httpStatus(), 413) << sample.name;
            EXPECT_EQ(envelope(reply).refusalText(), RefusalText::tooManyFields) << sample.name;
        } else {
            // Read whole, and refused only for what it lacks.
            EXPECT_EQ(reply.code(), ApiReply::MissingField) << sample.name << ": " << reply.body().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM users"), 0);
}

TEST_F(RequestLimitsTest, ASubmissionOfManyFieldsKeepsEachFieldsFirstValueAndEachNutrientsPair)
{
    const QString key = signUp(QStringLiteral("13800000091"));
    const qint64 id = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}}));
    const ApiReply history = put(QStringLiteral("v5/foods_and_sports/add_food_history.json"),
                                 {{"terminal_user_session_key", key}, {"food_history_params[][name]", "粥"},
                                  {"food_history_params[][calorie]", "100"}, {"food_history_params[][code]", "lunch"}});
    ASSERT_EQ(history.code(), ApiReply::Success) << history.body().toStdString();
    const QString historyId = data(history).value("data_id_ary").toList().value(0).toString();
    Fields fields{{"terminal_user_session_key", key}, {"user_id", QString::number(id)}, {"food_history_id", historyId},
                  {"name", "粥"}, {"food_category_id", "1"}, {"per_calorie", "100"}, {"description", "好喝"}};
    // Keys that sort before every earlier one: the worst order for an object kept sorted.
    for (int i = 3999; i >= 0; --i)
        fields << qMakePair(QStringLiteral("extra%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i));
    fields << qMakePair(QStringLiteral("name"), QStringLiteral("第二个名字"));
    for (int i = 0; i < 300; ++i)
        fields << qMakePair(QStringLiteral("nutrition[][name]"), QStringLiteral("n%1").arg(i))
               << qMakePair(QStringLiteral("nutrition[][value]"), QString::number(i));
    const ApiReply sent = put(QStringLiteral("v5/foods_and_sports/upload_food.json"), fields);
    ASSERT_EQ(sent.code(), ApiReply::Success) << sent.body().toStdString();

    const QJsonObject entry =
        QJsonDocument::fromJson(side->row("SELECT entry FROM library_submissions").value("entry").toByteArray()).object();
    EXPECT_EQ(entry.value("name").toString(), QStringLiteral("粥"));
    EXPECT_EQ(entry.value("extra0000").toString(), QStringLiteral("0"));
    EXPECT_EQ(entry.value("extra3999").toString(), QStringLiteral("3999"));
    EXPECT_FALSE(entry.contains("terminal_user_session_key"));
    const QJsonArray nutrition = entry.value("nutrition").toArray();
    ASSERT_EQ(nutrition.size(), 300);
    EXPECT_EQ(nutrition.at(299).toObject(), (QJsonObject{{"name", "n299"}, {"value", "299"}}));
}

TEST_F(RequestLimitsTest, DiaryEnergiesAreWholeKilocaloriesInTheirRange)
{
    const QString key = signUp(QStringLiteral("13800000092"));
    const QString record =
        data(put(QStringLiteral("v5/foods_and_sports/day_start.json"), {{"terminal_user_session_key", key},
                                                                        {"current_date", "2026-12-01"}}))
            .value("food_sport_record_id")
            .toString();
    ASSERT_FALSE(record.isEmpty());
    const QString huge(1024 * 1024, QLatin1Char('9'));
    // A typed entry (with its name) holds at most four digits; a library item's energy more.
    const auto typed = [&](const QString& calorie) {
        return Fields{{"food_sport_record_id", record}, {"code", "lunch"}, {"name", "饭"}, {"calorie", calorie}};
    };
    const auto library = [&](const QString& calorie) {
        return Fields{{"food_sport_record_id", record}, {"code", "lunch"}, {"food_id", "101"}, {"calorie", calorie}};
    };
    const auto several = [&](const QString& calorie) {
        return Fields{{"food_sport_record_id", record}, {"food_params[][name]", "粥"}, {"food_params[][calorie]", "80"},
                      {"food_params[][code]", "breakfast"}, {"food_params[][name]", "蛋"},
                      {"food_params[][calorie]", calorie}, {"food_params[][code]", "breakfast"}};
    };
    const auto manual = [&](const QString& calorie) {
        return Fields{{"food_history_params[][name]", "自制面包"}, {"food_history_params[][calorie]", calorie},
                      {"food_history_params[][code]", "breakfast"}};
    };
    const struct {
        const char* endpoint;
        Fields fields;
        bool stored;
    } cases[] = {
        {"add_food.json", typed("350"), true},          {"add_food.json", typed("0"), true},
        {"add_food.json", typed("9999"), true},         {"add_food.json", typed("10000"), false},
        {"add_food.json", typed("abc"), false},         {"add_food.json", typed("NaN"), false},
        {"add_food.json", typed("inf"), false},         {"add_food.json", typed("1e308"), false},
        {"add_food.json", typed("-1"), false},          {"add_food.json", typed("12.5"), false},
        {"add_food.json", typed(" 12"), false},         {"add_food.json", typed(huge), false},
        {"add_food.json", library("0"), true},          {"add_food.json", library("1000000"), true},
        {"add_food.json", library("1000001"), false},   {"add_food.json", library("9223372036854775807"), false},
        {"add_sport.json", Fields{{"food_sport_record_id", record}, {"code", "aerobic"}, {"name", "跑"}, {"calorie", "inf"}},
         false},
        {"add_multiple_food.json", several("120"), true}, {"add_multiple_food.json", several("abc"), false},
        {"add_multiple_food.json", several("NaN"), false}, {"add_multiple_food.json", several(huge), false},
        {"add_food_history.json", manual("300"), true},  {"add_food_history.json", manual("1e308"), false},
    };
    for (const auto& sample : cases) {
        const qint64 before = count("SELECT (SELECT COUNT(*) FROM diet_entries) + (SELECT COUNT(*) FROM diet_manual_records) AS n");
        Fields fields = sample.fields;
        fields << qMakePair(QStringLiteral("terminal_user_session_key"), key);
        const ApiReply reply = put(QStringLiteral("v5/foods_and_sports/") + QLatin1String(sample.endpoint), fields);
        const QString calorie = fields.value(3).second.left(20);
        EXPECT_EQ(reply.code(), sample.stored ? ApiReply::Success : ApiReply::MalformedRequest)
            << sample.endpoint << " " << calorie.toStdString() << ": " << reply.body().left(200).toStdString();
        const qint64 after = count("SELECT (SELECT COUNT(*) FROM diet_entries) + (SELECT COUNT(*) FROM diet_manual_records) AS n");
        EXPECT_EQ(after > before, sample.stored) << sample.endpoint << " " << calorie.toStdString();
    }
    // An entry changed to a value out of range keeps its value.
    const QString entry = data(put(QStringLiteral("v5/foods_and_sports/add_food.json"),
                                   typed("200") << qMakePair(QStringLiteral("terminal_user_session_key"), key)))
                              .value("data_id")
                              .toString();
    EXPECT_EQ(put(QStringLiteral("v5/foods_and_sports/update_food.json"),
                  {{"terminal_user_session_key", key}, {"data_id", entry}, {"name", "饭"}, {"calorie", "NaN"}})
                  .code(),
              ApiReply::MalformedRequest);
    EXPECT_EQ(side->row("SELECT calorie FROM diet_entries WHERE id = ?", {entry}).value("calorie").toString(), "200");
}

TEST_F(RequestLimitsTest, DayTotalsStayWithinRangeWhateverAnOlderServerStored)
{
    const QString key = signUp(QStringLiteral("13800000093"));
    const auto day = [&] {
        return data(put(QStringLiteral("v5/foods_and_sports/day_start.json"),
                        {{"terminal_user_session_key", key}, {"current_date", "2026-12-02"}}));
    };
    const qint64 record = day().value("food_sport_record_id").toLongLong();
    ASSERT_GT(record, 0);
    // Rows as the server before the ranges let them in, beside two good ones.
    for (const char* calorie : {"1e308", "1e308", "abc", "NaN", "inf", "-5", "9223372036854775807", "300", "120.7"})
        ASSERT_TRUE(side->execute("INSERT INTO diet_entries (day_id, kind, name, calorie) VALUES (?, 0, '旧', ?)",
                                  {record, QString::fromLatin1(calorie)}));
    ASSERT_TRUE(side->execute("INSERT INTO diet_entries (day_id, kind, name, calorie) VALUES (?, 6, '旧', '1e308')", {record}));
    const QVariantMap shown = day();
    EXPECT_EQ(shown.value("total_intake_calorie").toLongLong(), 421);
    EXPECT_EQ(shown.value("total_consume_calorie").toLongLong(), 0);
    const QVariantMap month = data(put(QStringLiteral("v5/foods_and_sports/calendar.json"),
                                       {{"terminal_user_session_key", key}, {"current_month", "2026-12"}}))
                                  .value("month_datas")
                                  .toList()
                                  .value(0)
                                  .toMap();
    EXPECT_EQ(month.value("total_intake_calorie").toLongLong(), 421);
}

TEST_F(RequestLimitsTest, PasswordGuessesWaitLongerAndLongerButTheRightPasswordGetsInOnceTheWaitIsOver)
{
    const QString victim = QStringLiteral("13800000094");
    const QString other = QStringLiteral("13800000095");
    // The throttle's clock stands still: only passTime() below moves time, so a wait of a second
    // is not over before its guesses came, however slowly a busy machine sends them.
    server->context().throttle.setClock([stopped = QDateTime::currentSecsSinceEpoch()] { return stopped; });
    signUp(victim);
    signUp(other);
    // Every client of a loopback server has one address.
    const QString loopback = QStringLiteral("127.0.0.1");
    const auto signInAs = [&](const QString& login, const QString& password) {
        return server->answer("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded",
                              form({{"login", login}, {"password", password}}), loopback);
    };
    const auto failures = [&](const QString& login) {
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM sign_in_failures WHERE login = ?"), {login});
    };
    // Time passes for the guessed login: its failures move back by `seconds`.
    const auto passTime = [&](qint64 seconds) {
        ASSERT_TRUE(side->execute("UPDATE sign_in_failures SET failed_at = failed_at - ?", {seconds}));
    };

    // Slips cost nothing.
    for (int i = 0; i < SignInThrottle::freeFailures; ++i)
        ASSERT_EQ(signInAs(victim, QStringLiteral("slip%1").arg(i)).code(), ApiReply::SignInRefused) << i;
    // Past them every wrong password makes the next try wait, the right one too, unchecked.
    ASSERT_EQ(signInAs(victim, QStringLiteral("guess")).code(), ApiReply::SignInRefused);
    const ApiReply waiting = signInAs(victim, QStringLiteral("secret1"));
    EXPECT_EQ(waiting.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(waiting).refusalText(), RefusalText::waitBeforeSignIn(SignInThrottle::firstWaitSeconds));
    EXPECT_EQ(failures(victim), SignInThrottle::freeFailures + 1) << "a try turned away is no guess";
    // Meanwhile other accounts sign in from the same address.
    EXPECT_EQ(signInAs(other, QStringLiteral("secret1")).code(), ApiReply::Success);

    // Each further guess doubles the wait, up to the longest; a wrong guess after the wait is
    // counted, one within it is not.
    qint64 previous = SignInThrottle::firstWaitSeconds;
    for (int guess = SignInThrottle::freeFailures + 2; guess <= SignInThrottle::freeFailures + 14; ++guess) {
        passTime(previous);
        ASSERT_EQ(signInAs(victim, QStringLiteral("guess%1").arg(guess)).code(), ApiReply::SignInRefused) << guess;
        const qint64 wait = SignInThrottle::waitAfter(guess);
        EXPECT_EQ(wait, std::min(previous * 2, SignInThrottle::longestWaitSeconds)) << guess;
        const ApiReply early = signInAs(victim, QStringLiteral("guess-early"));
        EXPECT_EQ(early.code(), ApiReply::TooManyRequests) << guess;
        const QString text = envelope(early).refusalText();
        EXPECT_TRUE(text == RefusalText::waitBeforeSignIn(wait) || text == RefusalText::waitBeforeSignIn(wait - 1))
            << text.toStdString();
        previous = wait;
    }
    EXPECT_EQ(previous, SignInThrottle::longestWaitSeconds);
    EXPECT_EQ(failures(victim), SignInThrottle::freeFailures + 14);

    // The wait over, the owner's password gets in and the count starts again.
    passTime(SignInThrottle::longestWaitSeconds);
    EXPECT_EQ(signInAs(victim, QStringLiteral("secret1")).code(), ApiReply::Success);
    EXPECT_EQ(failures(victim), 0);

    // Guesses spread over many unknown logins from one address: each is checked until the
    // address has had its free failures, then the address's guesses at unknown logins wait too;
    // a phone signing in to a real account from there does not.
    for (int i = 0; i < 120; ++i) {
        const int code = signInAs(QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("x")).code();
        ASSERT_EQ(code, i <= SignInThrottle::freeFailuresPerAddress ? ApiReply::SignInRefused : ApiReply::TooManyRequests) << i;
    }
    EXPECT_EQ(signInAs(other, QStringLiteral("secret1")).code(), ApiReply::Success);

    // A day later old failures are forgotten.
    for (int i = 0; i < SignInThrottle::freeFailures + 3; ++i)
        signInAs(victim, QStringLiteral("late%1").arg(i));
    passTime(SignInThrottle::memorySeconds);
    EXPECT_EQ(signInAs(victim, QStringLiteral("secret1")).code(), ApiReply::Success);
}

namespace {

QString uploadOf(qint64 userId, int first, int count)
{
    QJsonArray entries;
    for (int i = first; i < first + count; ++i)
        entries.append(QJsonObject{{"user_id", QString::number(userId)}, {"weight", "60.5"}, {"bodyfat", "20.1"},
                                   {"local_updated_at", QStringLiteral("2024-03-01 08:%1:00").arg(i, 2, 10, QLatin1Char('0'))},
                                   {"uuid", QStringLiteral("ROW%1").arg(i)}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", entries}}).toJson());
}

} // namespace

TEST_F(RequestLimitsTest, AnUploadStoresItsFirstRowsUpToTheBoundAndAnswersTheRestAsNotStoredForTheNextOne)
{
    server->context().bounds.maxUploadRows = 3;
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const auto upload = [&](int first, int count) {
        return post(QStringLiteral("v5/measurements/synchronize.json"),
                    {{"terminal_user_session_key", owner.key}, {"json", uploadOf(owner.id, first, count)}});
    };
    const auto dataIds = [&](const ApiReply& reply) {
        QList<qint64> ids;
        for (const QVariant& item : data(reply).value(QStringLiteral("measurements")).toList())
            ids << item.toMap().value(QStringLiteral("measurement")).toMap().value(QStringLiteral("data_id")).toLongLong();
        return ids;
    };

    // Five rows, the phone's backlog: three kept, two answered 0, one answer per row in order.
    const ApiReply first = upload(0, 5);
    ASSERT_EQ(first.code(), ApiReply::Success) << first.body().toStdString();
    const QList<qint64> firstIds = dataIds(first);
    ASSERT_EQ(firstIds.size(), 5);
    EXPECT_TRUE(firstIds[0] > 0 && firstIds[1] > 0 && firstIds[2] > 0);
    EXPECT_EQ(firstIds[3], 0);
    EXPECT_EQ(firstIds[4], 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM measurements"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM measurements WHERE uuid IN ('ROW3', 'ROW4')"), 0);

    // The phone sends what is left, oldest first: all of it is stored now.
    const QList<qint64> secondIds = dataIds(upload(3, 2));
    ASSERT_EQ(secondIds.size(), 2);
    EXPECT_TRUE(secondIds[0] > 0 && secondIds[1] > 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM measurements"), 5);
}

TEST_F(RequestLimitsTest, FeedbackIsAsLongAsThePageAllowsAndAFewAnHourFromEachSender)
{
    server->context().bounds.feedbacksPerHour = 3;
    const DevServerMember writer = member(QStringLiteral("13800000001"));
    const DevServerMember another = member(QStringLiteral("13800000002"));
    const auto feedback = [&](const QString& content, const QString& key, const QString& client) {
        Fields fields{{"content", content}};
        if (!key.isEmpty())
            fields.append({"terminal_user_session_key", key});
        return server->answer("POST", "/api/v5/feedbacks", "application/x-www-form-urlencoded", form(fields), client);
    };
    const auto stored = [&] { return count("SELECT COUNT(*) AS n FROM feedbacks"); };

    const QString longest(SystemTabRoutes::maxFeedbackUnits, QChar(u'好'));
    // An emoji is two units: 499 characters and one emoji are 501.
    const QString overByAnEmoji = QString(SystemTabRoutes::maxFeedbackUnits - 1, QChar(u'a')) + QStringLiteral("😀");
    const struct {
        const char* name;
        QString content;
        QString key;
        int code;
    } lengths[] = {
        {"the longest the page lets through", longest, writer.key, ApiReply::Success},
        {"one unit more", longest + QStringLiteral("a"), writer.key, ApiReply::MalformedRequest},
        {"an emoji past the end", overByAnEmoji, writer.key, ApiReply::MalformedRequest},
        {"a megabyte", QString(1 << 20, QChar(u'x')), QString(), ApiReply::MalformedRequest},
    };
    for (const auto& sample : lengths) {
        const qint64 before = stored();
        EXPECT_EQ(feedback(sample.content, sample.key, QStringLiteral("10.0.0.1")).code(), sample.code) << sample.name;
        EXPECT_EQ(stored(), before + (sample.code == ApiReply::Success ? 1 : 0)) << sample.name;
    }

    // The writer has two posts left this hour; a refused one does not count.
    EXPECT_EQ(feedback(QStringLiteral("第二条反馈，写满二十个字以上的内容。"), writer.key, QStringLiteral("10.0.0.1")).code(), ApiReply::Success);
    EXPECT_EQ(feedback(QStringLiteral("第三条反馈，写满二十个字以上的内容。"), writer.key, QStringLiteral("10.0.0.2")).code(), ApiReply::Success);
    const ApiReply tooMany = feedback(QStringLiteral("第四条反馈，写满二十个字以上的内容。"), writer.key, QStringLiteral("10.0.0.3"));
    EXPECT_EQ(tooMany.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(tooMany).refusalText(), RefusalText::tooMuchFeedback);
    EXPECT_EQ(stored(), 3);
    // Others are not held back: another account, and a phone without an account (which the
    // page sends when no session key is stored), counted by its address.
    EXPECT_EQ(feedback(QStringLiteral("另一个账号的反馈，写满二十个字以上。"), another.key, QStringLiteral("10.0.0.1")).code(), ApiReply::Success);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(feedback(QStringLiteral("没有账号的反馈，写满二十个字以上。"), QString(), QStringLiteral("10.0.0.9")).code(), ApiReply::Success);
    EXPECT_EQ(feedback(QStringLiteral("没有账号的反馈，写满二十个字以上。"), QString(), QStringLiteral("10.0.0.9")).code(), ApiReply::TooManyRequests);
    EXPECT_EQ(feedback(QStringLiteral("没有账号的反馈，写满二十个字以上。"), QString(), QStringLiteral("10.0.0.10")).code(), ApiReply::Success);
    EXPECT_EQ(stored(), 8);
}
