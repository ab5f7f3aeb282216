// What a transport's completion receives for every kind of reply.
#include "ClientTestFixture.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NullMarker.h"

#include <QNetworkReply>

namespace {

const QString path = QStringLiteral("/api/v5/outcome.json");
const QString networkFailure = QStringLiteral("亲，网络不给力哦！");

QVariantMap envelope(const QVariant& code, const QVariant& data = QVariant(), const QString& message = QString())
{
    QVariantMap status{{QStringLiteral("code"), code}};
    if (!message.isNull())
        status.insert(QStringLiteral("message"), message);
    QVariantMap reply{{QStringLiteral("status"), status}};
    if (data.isValid())
        reply.insert(QStringLiteral("data"), data);
    return reply;
}

enum class Expect {
    Result,         // result as given, no error
    ClientText,     // error of the client's own: domain is the text to show, code 0
    ReaderFailure   // error of the HTTP layer: the reply reader refused the reply
};

struct OutcomeCase
{
    const char* name;
    ScriptedReply reply;
    Expect expect;
    QVariant result;     // for Expect::Result
    QString domain{};    // for Expect::ClientText
    qint64 code = 0;     // for Expect::ReaderFailure
};

std::ostream& operator<<(std::ostream& os, const OutcomeCase& c)
{
    return os << c.name;
}

const QVariantMap user{{QStringLiteral("id"), qint64(7)}};

std::vector<OutcomeCase> outcomeCases()
{
    return {
        {"CodeAsNumberGivesData", ScriptedReply::json(envelope(20000, user)), Expect::Result, user},
        {"CodeAsTextGivesData", ScriptedReply::json(envelope(QStringLiteral("20000"), user)), Expect::Result, user},
        {"ArrayData", ScriptedReply::json(envelope(20000, QVariantList{1, 2})), Expect::Result,
         QVariantList{qint64(1), qint64(2)}},
        {"NullDataGivesWholeReply", ScriptedReply::json(envelope(20000, NullMarker::value())), Expect::Result,
         envelope(qint64(20000), NullMarker::value())},
        {"AbsentDataGivesWholeReply", ScriptedReply::json(envelope(20000)), Expect::Result, envelope(qint64(20000))},
        {"FalseData", ScriptedReply::json(envelope(20000, false)), Expect::Result, false},
        {"ZeroData", ScriptedReply::json(envelope(20000, 0)), Expect::Result, qint64(0)},
        {"EmptyTextData", ScriptedReply::json(envelope(20000, QStringLiteral(""))), Expect::Result, QStringLiteral("")},
        {"TextJsonAccepted", ScriptedReply::raw(200, "text/json", Json::serialize(envelope(20000, user))),
         Expect::Result, user},
        {"TextJavascriptAccepted",
         ScriptedReply::raw(200, "text/javascript; charset=utf-8", Json::serialize(envelope(20000, user))),
         Expect::Result, user},
        {"Status200EmptyBody", ScriptedReply::raw(200, "application/json", ""), Expect::ClientText, {}, networkFailure},
        {"Status200EmptyBodyAnyType", ScriptedReply::raw(200, "text/html", ""), Expect::ClientText, {}, networkFailure},
        {"Status204", ScriptedReply::raw(204, "", ""), Expect::ClientText, {}, networkFailure},
        {"Status201WithSuccessEnvelope", ScriptedReply::json(envelope(20000, user), 201), Expect::ClientText, {},
         networkFailure},
        {"ReplyNotAnObject", ScriptedReply::json(QVariantList{1}), Expect::ClientText, {}, networkFailure},
        {"NoStatusObject", ScriptedReply::json(QVariantMap{{QStringLiteral("data"), user}}), Expect::ClientText, {},
         networkFailure},
        {"RefusalShowsMessage", ScriptedReply::json(envelope(40001, {}, QStringLiteral("密码错误"))),
         Expect::ClientText, {}, QStringLiteral("密码错误")},
        {"RefusalWithBackslashUEscapes",
         ScriptedReply::raw(200, "application/json",
                            R"({"status":{"code":40001,"message":"\\u5bc6\\u7801\\u9519\\u8bef"}})"),
         Expect::ClientText, {}, QStringLiteral("密码错误")},
        {"RefusalWithoutMessage", ScriptedReply::json(envelope(40001)), Expect::ClientText, {}, networkFailure},
        {"RefusalWithUndecodableMessage", ScriptedReply::json(envelope(40001, {}, QStringLiteral("bad\\"))),
         Expect::ClientText, {}, networkFailure},
        {"SessionKicked", ScriptedReply::json(envelope(40100, {}, SessionKickedMessage)), Expect::ClientText, {},
         SessionKickedMessage},
        {"MissingCodeIsRefusal",
         ScriptedReply::json(QVariantMap{{QStringLiteral("status"), QVariantMap{{QStringLiteral("message"), QStringLiteral("无效")}}}}),
         Expect::ClientText, {}, QStringLiteral("无效")},
        {"Status500", ScriptedReply::json(envelope(20000, user), 500), Expect::ReaderFailure, {}, {}, 1},
        {"Status404", ScriptedReply::raw(404, "text/plain", "gone"), Expect::ReaderFailure, {}, {}, 1},
        {"HtmlBody", ScriptedReply::raw(200, "text/html", Json::serialize(envelope(20000, user))),
         Expect::ReaderFailure, {}, {}, 2},
        {"BrokenJson", ScriptedReply::raw(200, "application/json", "{\"status\":"), Expect::ReaderFailure, {}, {}, 3},
    };
}

class TransportOutcome : public ClientTest, public ::testing::WithParamInterface<OutcomeCase>
{
};

} // namespace

TEST_P(TransportOutcome, CompletionReceivesTheOutcomeOnTheMainThreadAfterTheCall)
{
    const OutcomeCase& c = GetParam();
    server->on("POST", path, c.reply);

    ClientCompletionRecorder recorder;
    QVariantMap params;
    QuenvarClient::sharedClient()->postWithUrl(QStringLiteral("v5/outcome.json"), params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    EXPECT_EQ(recorder.calls(), 1);
    EXPECT_TRUE(recorder.ranOnMainThread());
    EXPECT_FALSE(recorder.ranInsideCall());
    switch (c.expect) {
    case Expect::Result:
        EXPECT_FALSE(recorder.error().has_value());
        EXPECT_EQ(recorder.result(), c.result);
        break;
    case Expect::ClientText:
        EXPECT_FALSE(recorder.result().isValid());
        ASSERT_TRUE(recorder.error().has_value());
        EXPECT_EQ(recorder.error()->domain(), c.domain);
        EXPECT_EQ(recorder.error()->code(), 0);
        EXPECT_TRUE(recorder.error()->userInfo().isEmpty());
        break;
    case Expect::ReaderFailure:
        EXPECT_FALSE(recorder.result().isValid());
        ASSERT_TRUE(recorder.error().has_value());
        EXPECT_EQ(recorder.error()->domain(), ClientError::replyReaderErrorDomain());
        EXPECT_EQ(recorder.error()->code(), c.code);
        EXPECT_EQ(recorder.error()->userInfo().value(ClientError::httpStatusKey()).toInt(), c.reply.status);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, TransportOutcome, ::testing::ValuesIn(outcomeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, SlowServerGivesTheTimeOutError)
{
    HttpSession::setTimeoutMilliseconds(300);
    server->on("GET", path, ScriptedReply::json(envelope(20000, user)).after(3000));

    ClientCompletionRecorder recorder;
    QVariantMap params;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/outcome.json"), params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), ClientError::networkErrorDomain());
    EXPECT_EQ(recorder.error()->code(), QNetworkReply::TimeoutError);
    EXPECT_FALSE(recorder.result().isValid());
}

TEST_F(ClientTest, CancelledTaskEndsWithTheCancellationError)
{
    server->on("GET", path, ScriptedReply::json(envelope(20000, user)).after(2000));

    ClientCompletionRecorder recorder;
    QVariantMap params;
    auto task = QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/outcome.json"), params, recorder.block());
    ASSERT_TRUE(server->waitForRequests(1));
    task->cancel();
    ASSERT_TRUE(recorder.wait());

    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), ClientError::networkErrorDomain());
    EXPECT_EQ(recorder.error()->code(), QNetworkReply::OperationCanceledError);
    EXPECT_TRUE(task->isFinished());
}

TEST_F(ClientTest, NoServerGivesTheConnectionError)
{
    const QString base = server->apiBase();
    server.reset();  // nothing listens on that port any more
    AppSettings::set(QStringLiteral("api"), base);

    ClientCompletionRecorder recorder;
    QVariantMap params;
    QuenvarClient::sharedClient()->postWithUrl(QStringLiteral("v5/outcome.json"), params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), ClientError::networkErrorDomain());
    EXPECT_EQ(recorder.error()->code(), QNetworkReply::ConnectionRefusedError);
}
