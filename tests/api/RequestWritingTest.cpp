// How the transports write requests: verbs, paths, query strings and form bodies.
#include "ClientTestFixture.h"

#include "api/FormWriter.h"
#include "api/QuenvarClient.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/Reachability.h"

#include <QThread>
#include <QUrl>

TEST_F(ClientTest, EachTransportSendsItsVerbToThePathUnderTheBase)
{
    using Transport = std::shared_ptr<RequestTask> (QuenvarClient::*)(const QString&, QVariantMap&, ClientCompletionBlock);
    const struct
    {
        const char* verb;
        Transport transport;
    } cases[] = {{"GET", &QuenvarClient::getWithUrl}, {"POST", &QuenvarClient::postWithUrl}, {"PUT", &QuenvarClient::putWithUrl}};

    for (const auto& c : cases) {
        server->on(c.verb, QStringLiteral("/api/v5/users/update_password.json"), ScriptedReply::envelope(20000, c.verb));
        QVariantMap params{{QStringLiteral("login"), QStringLiteral("13800000000")}};
        ClientCompletionRecorder recorder;
        (QuenvarClient::sharedClient()->*c.transport)(QStringLiteral("v5/users/update_password.json"), params,
                                                      recorder.block());
        ASSERT_TRUE(recorder.wait()) << c.verb;
        EXPECT_EQ(recorder.result(), QString::fromLatin1(c.verb));
        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.verb, c.verb);
        EXPECT_EQ(request.field(QStringLiteral("login")), QStringLiteral("13800000000"));
        if (request.verb == "GET") {
            EXPECT_FALSE(request.contentType().startsWith("application/x-www-form-urlencoded"));
        } else {
            EXPECT_TRUE(request.query.isEmpty());
            EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
        }
    }
}

TEST_F(ClientTest, EmptyPathGoesToTheBaseItselfAndABaseWithoutSlashKeepsItsApiSegment)
{
    server->on("PUT", QStringLiteral("/api/"), ScriptedReply::envelope(20000, 1));
    QVariantMap params;
    ClientCompletionRecorder recorder;
    QuenvarClientForZazAzozuv::sharedClient()->putWithUrl(QString(), params, recorder.block());
    ASSERT_TRUE(recorder.wait());
    EXPECT_EQ(recorder.result(), qint64(1));

    QString base = server->apiBase();
    base.chop(1);
    AppSettings::set(QStringLiteral("api"), base);
    server->on("GET", QStringLiteral("/api/v5/x.json"), ScriptedReply::envelope(20000, 2));
    ClientCompletionRecorder second;
    QuenvarClientForDietAndSport::sharedClient()->getWithUrl(QStringLiteral("v5/x.json"), params, second.block());
    ASSERT_TRUE(second.wait());
    EXPECT_EQ(second.result(), qint64(2));
}

TEST_F(ClientTest, FormBodyKeepsDelimitersInsideValuesAndSortsKeys)
{
    server->on("POST", QStringLiteral("/api/v5/feedbacks"), ScriptedReply::envelope(20000, 1));
    QVariantMap params{{QStringLiteral("content"), QStringLiteral("a&b=c+d 中文/?%")},
                       {QStringLiteral("b"), 12},
                       {QStringLiteral("a"), 1.5}};
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->postWithUrl(QStringLiteral("v5/feedbacks"), params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field(QStringLiteral("content")), QStringLiteral("a&b=c+d 中文/?%"));
    EXPECT_EQ(request.field(QStringLiteral("b")), QStringLiteral("12"));
    EXPECT_EQ(request.field(QStringLiteral("a")), QStringLiteral("1.5"));
    const QStringList names = request.fieldNames();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
}

TEST(FormWriter, WritesNestedValuesInTheBracketForm)
{
    const QVariantMap params{
        {QStringLiteral("request_user_id"), QVariantList{QStringLiteral("5"), QStringLiteral("9")}},
        {QStringLiteral("foods"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("米饭")},
                                                           {QStringLiteral("amount"), QStringLiteral("100")}}}},
        {QStringLiteral("groip_name"), QStringLiteral("家人")},
        {QStringLiteral("gone"), NullMarker::value()},
        {QStringLiteral("profile"), QVariantMap{{QStringLiteral("z"), 1}, {QStringLiteral("a"), 2}}},
    };
    QStringList written;
    for (const FormWriter::Pair& pair : FormWriter::pairs(params))
        written.append(pair.name + u'=' + FormWriter::textOf(pair.value));
    EXPECT_EQ(written, (QStringList{"foods[][amount]=100", "foods[][name]=米饭", "gone=", "groip_name=家人",
                                    "profile[a]=2", "profile[z]=1", "request_user_id[]=5", "request_user_id[]=9"}));
    EXPECT_EQ(FormWriter::encode({{QStringLiteral("gone"), NullMarker::value()}, {QStringLiteral("k[]"), QStringLiteral("a b")}}),
              QByteArray("gone&k%5B%5D=a%20b"));
}

// Every character is escaped as the URL rules of Qt escape it, the brackets and delimiters too.
TEST(FormWriter, EscapesEveryCharacterAsQtsUrlEncoding)
{
    QString all;
    for (char32_t c = 0; c < 0x110000; c += c < 0x3000 ? 1 : 97) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        all.append(QString::fromUcs4(&c, 1));
    }
    // Long texts are escaped a piece at a time; a pair may fall across the pieces' border.
    const QString pairAcrossPieces = QString(511, u'a') + QString::fromUtf8("\xf0\x9f\x98\x80") + QString(600, u'中');
    const QString texts[] = {all, QString(QChar(0xD800)) + u'a', QString(), QStringLiteral("{\"weight\": \"65.3\"}&a=b+c[]"),
                             pairAcrossPieces, QString(1500, u' ') + QStringLiteral("体重&=")};
    for (const QString& text : texts)
        EXPECT_EQ(FormWriter::percentEscaped(text), QUrl::toPercentEncoding(text, QByteArrayLiteral("/?")));
}

TEST_F(ClientTest, CallFromAWorkerThreadCompletesOnTheMainThread)
{
    server->on("GET", QStringLiteral("/api/v5/measurements.json"), ScriptedReply::envelope(20000, 3));
    ClientCompletionRecorder recorder;
    QVariantMap params;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/measurements.json"), params, recorder.block());
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    ASSERT_TRUE(recorder.wait());
    EXPECT_TRUE(recorder.ranOnMainThread());
    EXPECT_EQ(recorder.result(), qint64(3));
    EXPECT_EQ(params.value(QStringLiteral("app_id")), QStringLiteral("Quenvar_Bodyfat"));
}

TEST(QuenvarClient, SharedInstancesAreOnePerClass)
{
    EXPECT_EQ(QuenvarClient::sharedClient(), QuenvarClient::sharedClient());
    EXPECT_NE(static_cast<QuenvarClient*>(QuenvarClientForZazAzozuv::sharedClient()), QuenvarClient::sharedClient());
    EXPECT_NE(static_cast<QuenvarClient*>(QuenvarClientForDietAndSport::sharedClient()),
              static_cast<QuenvarClient*>(QuenvarClientForZazAzozuv::sharedClient()));
}

TEST(QuenvarClient, BaseAddressComesFromTheSettingElseTheLocalDevServer)
{
    EXPECT_EQ(QuenvarClient::baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:8080/api/")));
    AppSettings::set(QStringLiteral("api"), QStringLiteral("https://api.example.org/api/"));
    EXPECT_EQ(QuenvarClient::baseUrl(), QUrl(QStringLiteral("https://api.example.org/api/")));
}

TEST(QuenvarClient, ReachabilityFollowsTheInjectedSource)
{
    Reachability::shared()->setForced(false);
    EXPECT_FALSE(QuenvarClient::isReachable());
    EXPECT_FALSE(QuenvarClientForZazAzozuv::isReachable());
    Reachability::shared()->setForced(true);
    EXPECT_TRUE(QuenvarClientForDietAndSport::isReachable());
}
