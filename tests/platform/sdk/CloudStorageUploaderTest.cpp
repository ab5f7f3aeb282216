// The cloud-storage stand-in against the scripted server playing the store.
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/MainQueue.h"
#include "platform/sdk/CloudStorageUploader.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QNetworkProxy>

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Answer
{
    bool called = false;
    bool onMainThread = false;
    CloudUploadResponseInfo info;
    QString key;
    QVariantMap response;
};

class CloudStorageUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override { AppSettings::set(QStringLiteral("cloud-upload"), server.url(QStringLiteral("/upload"))); }

    Answer put(const QByteArray& data, const QString& key, const std::optional<CloudUploadOption>& option = std::nullopt)
    {
        auto answer = std::make_shared<Answer>();
        uploader.putData(
            data, key, QStringLiteral("token-1"),
            [answer](const CloudUploadResponseInfo& info, const QString& storedKey, const QVariantMap& response) {
                *answer = {true, MainQueue::isMainThread(), info, storedKey, response};
            },
            option);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->called; }, 5000));
        return *answer;
    }

    TestHttpServer server;
    CloudStorageUploader uploader;
};

} // namespace

TEST_F(CloudStorageUploaderTest, PutsTheDataWithTheTokenAndAnswersTheStoredKey)
{
    server.on("POST", QStringLiteral("/upload"),
              ScriptedReply::json(QVariantMap{{QStringLiteral("key"), QStringLiteral("Fk3a9")},
                                              {QStringLiteral("hash"), QStringLiteral("Fk3a9")}}));
    QList<double> fractions;
    CloudUploadOption option;
    option.mimeType = QStringLiteral("image/jpeg");
    option.progressHandler = [&](const QString&, double fraction) { fractions.append(fraction); };

    const QByteArray picture(64 * 1024, 'p');
    const Answer answer = put(picture, QString(), option);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_TRUE(answer.info.isOK());
    EXPECT_EQ(answer.key, QStringLiteral("Fk3a9"));
    EXPECT_EQ(answer.response.value(QStringLiteral("key")), QStringLiteral("Fk3a9"));
    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);

    const RecordedRequest request = server.lastRequest();
    ASSERT_TRUE(request.isMultipart());
    EXPECT_EQ(request.field(QStringLiteral("token")), QStringLiteral("token-1"));
    EXPECT_FALSE(request.hasField(QStringLiteral("key")));  // the store names the object
    ASSERT_TRUE(request.parts.last().isFile());
    EXPECT_EQ(request.parts.last().name, QStringLiteral("file"));
    EXPECT_EQ(request.parts.last().contentType, "image/jpeg");
    EXPECT_EQ(request.parts.last().content, picture);
}

TEST_F(CloudStorageUploaderTest, ReportsWhatWentWrongAndHandsNoAnswerOn)
{
    const struct
    {
        const char* name;
        ScriptedReply reply;
        int status;
        QString error;  // null: any text
    } cases[] = {
        {"refused token", ScriptedReply::json(QVariantMap{{QStringLiteral("error"), QStringLiteral("expired token")}}, 401),
         401, QStringLiteral("expired token")},
        {"store failure", ScriptedReply::raw(503, "text/html", "<html>busy</html>"), 503, QString()},
        {"answer not JSON", ScriptedReply::raw(200, "text/plain", "ok"), 200, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", QStringLiteral("/upload"), c.reply);
        const Answer answer = put("data", QStringLiteral("wanted-key"));
        EXPECT_FALSE(answer.info.isOK());
        EXPECT_EQ(answer.info.statusCode, c.status);
        EXPECT_FALSE(answer.info.error.isEmpty());
        if (!c.error.isNull()) {
            EXPECT_EQ(answer.info.error, c.error);
        }
        EXPECT_TRUE(answer.response.isEmpty());
        EXPECT_EQ(server.lastRequest().field(QStringLiteral("key")), QStringLiteral("wanted-key"));
    }
}

TEST_F(CloudStorageUploaderTest, AnotherMachineIsReachedOverHttpsOnly)
{
    const struct
    {
        const char* given;
        const char* used;
    } cases[] = {
        {"http://files.example.com:8080/upload", "https://files.example.com:8080/upload"},
        {"http://192.0.2.7/upload", "https://192.0.2.7/upload"},
        {"http://192.0.2.7:80/upload", "https://192.0.2.7/upload"},
        {"https://files.example.com/upload", "https://files.example.com/upload"},
        {"http://127.0.0.1:8080/upload", "http://127.0.0.1:8080/upload"},
        {"http://localhost:8080/upload", "http://localhost:8080/upload"},
        {"http://[::1]:8080/upload", "http://[::1]:8080/upload"},
    };
    for (const auto& c : cases) {
        AppSettings::set(QStringLiteral("cloud-upload"), QString::fromLatin1(c.given));
        EXPECT_EQ(CloudStorageUploader::uploadUrl(), QUrl(QString::fromLatin1(c.used))) << c.given;
    }
}

TEST_F(CloudStorageUploaderTest, TheTokenAndThePictureNeverCrossTheNetworkInTheClear)
{
    // The scripted server stands as the network's proxy: it sees what would leave the machine.
    struct ProxyForTheTest
    {
        explicit ProxyForTheTest(quint16 port)
        {
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
        }
        ~ProxyForTheTest() { QNetworkProxy::setApplicationProxy(previous); }
        const QNetworkProxy previous = QNetworkProxy::applicationProxy();
    } proxy(server.port());
    AppSettings::set(QStringLiteral("cloud-upload"), QStringLiteral("http://192.0.2.7:8080/upload"));

    const Answer answer = put("picture-bytes", QString());
    EXPECT_FALSE(answer.info.isOK()) << "the proxy opened no tunnel";
    ASSERT_FALSE(server.requests().isEmpty());
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.verb, "CONNECT") << "only a tunnel for TLS is asked for";
        EXPECT_EQ(request.path, QStringLiteral("192.0.2.7:8080"));
        EXPECT_FALSE(request.body.contains("token-1"));
        EXPECT_FALSE(request.body.contains("picture-bytes"));
    }
}
