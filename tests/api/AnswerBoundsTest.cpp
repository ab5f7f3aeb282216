// Every answer of the API has a size bound and a deadline: a server that promises a gigabyte,
// streams without end or drips a byte at a time ends the request as a lost connection does,
// and the app stops reading it.
#include "ClientTestFixture.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/Json.h"

#include <QElapsedTimer>

#include <vector>

namespace {

const QString path = QStringLiteral("/api/v5/bounded.json");

QByteArray envelopeBytes(qsizetype padding = 0)
{
    QByteArray body = Json::serialize(QVariantMap{{"status", QVariantMap{{"code", 20000}}},
                                                  {"data", QVariantMap{{"id", 7}}}});
    // Spaces a JSON reader skips, to make the answer as long as a case needs.
    body.insert(1, QByteArray(padding, ' '));
    return body;
}

struct BoundCase {
    const char* name;
    ScriptedReply reply;
    qint64 maximumBytes;
    int deadlineMilliseconds;
    // NoError: the answer is taken.
    HttpReply::Error error;
};

std::ostream& operator<<(std::ostream& os, const BoundCase& c)
{
    return os << c.name;
}

std::vector<BoundCase> boundCases()
{
    const int longDeadline = 60000;
    return {
        {"AGigabyteAnnounced", ScriptedReply::raw(200, "application/json", envelopeBytes(64 * 1024))
                                   .announcing(qint64(1) << 30).dripping(64 * 1024, 50, true),
         HttpSession::defaultMaximumReplyBytes, longDeadline, HttpReply::UnknownNetworkError},
        {"AnEndlessStreamWithoutLength", ScriptedReply::raw(200, "application/json", envelopeBytes(64 * 1024))
                                             .announcing(-2).dripping(64 * 1024, 5, true),
         1024 * 1024, longDeadline, HttpReply::UnknownNetworkError},
        {"OneByteAtATime", ScriptedReply::raw(200, "application/json", envelopeBytes(4000)).dripping(1, 100),
         HttpSession::defaultMaximumReplyBytes, 1500, HttpReply::TimeoutError},
        {"HeadOnlyThenSilenceBelowTheTransferTimeout",
         ScriptedReply::raw(200, "application/json", envelopeBytes()).announcing(4096).dripping(1, 5000),
         HttpSession::defaultMaximumReplyBytes, 1500, HttpReply::TimeoutError},
        {"AnAnswerWithinBoth", ScriptedReply::raw(200, "application/json", envelopeBytes(512 * 1024)),
         1024 * 1024, 10000, HttpReply::NoError},
        {"ALengthOfExactlyTheBound", ScriptedReply::raw(200, "application/json", envelopeBytes(1000)),
         qint64(envelopeBytes(1000).size()), 10000, HttpReply::NoError},
    };
}

class AnswerBounds : public ClientTest, public ::testing::WithParamInterface<BoundCase>
{
};

} // namespace

TEST_P(AnswerBounds, AnAnswerPastItsBytesOrItsDeadlineFailsAsALostConnection)
{
    const BoundCase& c = GetParam();
    HttpSession::setBounds(c.maximumBytes, c.deadlineMilliseconds);
    server->on("GET", path, c.reply);

    ClientCompletionRecorder recorder;
    QVariantMap params;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/bounded.json"), params, recorder.block());
    // Far below what the stream would take: a gigabyte at 1.3 MB/s, a 4 kB drip at 10 B/s.
    ASSERT_TRUE(recorder.wait(20000));

    if (c.error == HttpReply::NoError) {
        EXPECT_FALSE(recorder.error().has_value()) << recorder.error()->localizedDescription().toStdString();
        EXPECT_EQ(recorder.result(), (QVariantMap{{"id", qint64(7)}}));
        return;
    }
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), ClientError::networkErrorDomain());
    EXPECT_EQ(recorder.error()->code(), c.error);
    EXPECT_FALSE(recorder.result().isValid());
}

INSTANTIATE_TEST_SUITE_P(Servers, AnswerBounds, ::testing::ValuesIn(boundCases()),
                         [](const auto& info) { return std::string(info.param.name); });
