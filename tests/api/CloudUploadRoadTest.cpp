// Pictures on their road into the cloud store: the token, the prepared JPEG, the key; and the
// scaling of submission and topic pictures.
#include "EndpointTestFixture.h"

#include "api/CloudUploadRoad.h"
#include "api/ReplyEnvelope.h"
#include "api/UploadPicture.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

const QString storePath = QStringLiteral("/store/upload");
const QString dietTokenPath = QStringLiteral("/api/v5/commons/get_upload_token.json");
const QString communityTokenPath = QStringLiteral("/api/v5/files/uptoken.json");

QImage picture(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The store names an object by its content, so a test can tell which picture a key belongs to.
QString keyOf(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(12));
}

struct Outcome
{
    bool called = false;
    QString key;
    QString url;
    std::optional<ClientError> error;
};

} // namespace

class CloudUploadRoadTest : public EndpointTest
{
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        AppSettings::set(QStringLiteral("cloud-upload"), server->url(storePath));
    }

    // A store that keeps each object under the key of its content, answering after `delay`.
    void storeAnswering(std::function<int(const RecordedPart&)> delay = {})
    {
        server->on("POST", storePath, [delay](const RecordedRequest& request) {
            const RecordedPart file = request.parts.value(request.parts.size() - 1);
            ScriptedReply reply = ScriptedReply::json(QVariantMap{{QStringLiteral("key"), keyOf(file.content)}});
            return delay ? reply.after(delay(file)) : reply;
        });
    }

    static bool waitFor(const Outcome& outcome) { return QTest::qWaitFor([&] { return outcome.called; }, 5000); }

    QList<RecordedRequest> storeRequests() const
    {
        QList<RecordedRequest> uploads;
        for (const RecordedRequest& request : server->requests()) {
            if (request.path == storePath)
                uploads.append(request);
        }
        return uploads;
    }

    CloudUploadRoad road;
};

TEST_F(CloudUploadRoadTest, SubmissionPicturesAskTheirFormsTokenAndGoOutSmall)
{
    storeAnswering();
    server->on("PUT", dietTokenPath,
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("upload_token"), QStringLiteral("diet-token")},
                                                          {QStringLiteral("host_url"), QStringLiteral("http://pictures.example/")}}));
    const QImage cropped = picture(320, 320, Qt::darkGreen);
    for (const char* form : {"food", "menu", "sport"}) {
        SCOPED_TRACE(form);
        Outcome outcome;
        road.uploadSubmissionPicture(QString::fromLatin1(form), cropped,
                                     [&](const QString& key, const QString& url, const std::optional<ClientError>& error) {
                                         outcome = {true, key, url, error};
                                     });
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_FALSE(outcome.error.has_value());

        const QByteArray sent = UploadPicture::jpegData(cropped, 0.1);
        EXPECT_EQ(outcome.key, keyOf(sent));
        EXPECT_EQ(outcome.url, QStringLiteral("http://pictures.example/") + keyOf(sent));

        const QList<RecordedRequest> requests = server->requests();
        const RecordedRequest token = requests.at(requests.size() - 2);
        EXPECT_EQ(token.path, dietTokenPath);
        EXPECT_EQ(ownFields(token), fieldsOf({{QStringLiteral("upload_type"), QString::fromLatin1(form)}}));
        EXPECT_EQ(token.field(QStringLiteral("terminal_user_session_key")), sessionKey());
        const RecordedRequest upload = requests.last();
        EXPECT_EQ(upload.field(QStringLiteral("token")), QStringLiteral("diet-token"));
        EXPECT_FALSE(upload.hasField(QStringLiteral("key")));
        EXPECT_EQ(upload.parts.last().contentType, "image/jpeg");
        EXPECT_EQ(upload.parts.last().content, sent);
    }
    EXPECT_LT(UploadPicture::jpegData(cropped, 0.1).size(), UploadPicture::jpegData(cropped, 1.0).size());
}

TEST_F(CloudUploadRoadTest, CommunityPicturesGoAsCroppedAtFullQualityWithProgress)
{
    storeAnswering();
    server->on("GET", communityTokenPath,
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("uptoken"), QStringLiteral("community-token")}}));
    const QImage cropped = picture(500, 500, Qt::red);
    QList<double> fractions;
    Outcome outcome;
    road.uploadCommunityPicture(
        cropped, [&](double fraction) { fractions.append(fraction); },
        [&](const QString& key, const std::optional<ClientError>& error) { outcome = {true, key, QString(), error}; });
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error.has_value());

    const RecordedRequest upload = storeRequests().last();
    EXPECT_EQ(upload.field(QStringLiteral("token")), QStringLiteral("community-token"));
    EXPECT_EQ(upload.parts.last().content, UploadPicture::jpegData(cropped, 1.0));
    EXPECT_EQ(QImage::fromData(upload.parts.last().content).size(), QSize(500, 500));
    EXPECT_EQ(outcome.key, keyOf(upload.parts.last().content));
    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
    // The token request carries nothing of its own.
    EXPECT_TRUE(ownFields(server->requests().first()).isEmpty());
}

TEST_F(CloudUploadRoadTest, TopicPicturesKeepTheirOrderWhateverOrderTheStoreAnswersIn)
{
    const QList<QImage> pictures{picture(800, 600, Qt::red), picture(1200, 400, Qt::green), picture(200, 100, Qt::blue)};
    QHash<QString, int> delays;
    for (int i = 0; i < pictures.size(); ++i)
        delays.insert(keyOf(UploadPicture::jpegData(UploadPicture::scaledForTopic(pictures.at(i)), 1.0)), 300 - 100 * i);
    // The first picture's answer comes last.
    storeAnswering([delays](const RecordedPart& file) { return delays.value(keyOf(file.content)); });
    server->on("GET", communityTokenPath,
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("uptoken"), QStringLiteral("community-token")}}));

    QSet<int> progressed;
    Outcome outcome;
    int completions = 0;
    road.uploadTopicPictures(
        pictures, [&](int index, double) { progressed.insert(index); },
        [&](const QString& keys, const std::optional<ClientError>& error) {
            ++completions;
            outcome = {true, keys, QString(), error};
        });
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error.has_value());

    QStringList expected;
    for (const QImage& p : pictures)
        expected.append(keyOf(UploadPicture::jpegData(UploadPicture::scaledForTopic(p), 1.0)));
    EXPECT_EQ(outcome.key, expected.join(u','));
    EXPECT_EQ(outcome.key.count(u','), 2);
    EXPECT_EQ(progressed, (QSet<int>{0, 1, 2}));
    QTest::qWait(50);
    EXPECT_EQ(completions, 1);
    for (const RecordedRequest& upload : storeRequests())
        EXPECT_EQ(QImage::fromData(upload.parts.last().content).width(), 400);
}

TEST_F(CloudUploadRoadTest, AFailedOrKeylessUploadIsAFailureNeverAnEmptyKey)
{
    server->on("GET", communityTokenPath,
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("uptoken"), QStringLiteral("community-token")}}));
    const struct
    {
        const char* name;
        ScriptedReply store;
    } cases[] = {
        {"answered without a key", ScriptedReply::json(QVariantMap{{QStringLiteral("hash"), QStringLiteral("Fh")}})},
        {"refused by the store", ScriptedReply::json(QVariantMap{{QStringLiteral("error"), QStringLiteral("expired")}}, 401)},
        {"store down", ScriptedReply::raw(503, "text/html", "<html>busy</html>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->on("POST", storePath, c.store);
        Outcome comment;
        road.uploadCommunityPicture(picture(320, 320, Qt::red), {},
                                    [&](const QString& key, const std::optional<ClientError>& error) {
                                        comment = {true, key, QString(), error};
                                    });
        ASSERT_TRUE(waitFor(comment));
        ASSERT_TRUE(comment.error.has_value());
        EXPECT_EQ(comment.error->domain(), QStringLiteral("图片上传失败，请重试！"));
        EXPECT_TRUE(comment.key.isEmpty());

        Outcome topic;
        int completions = 0;
        road.uploadTopicPictures({picture(400, 300, Qt::red), picture(400, 300, Qt::blue)}, {},
                                 [&](const QString& keys, const std::optional<ClientError>& error) {
                                     ++completions;
                                     topic = {true, keys, QString(), error};
                                 });
        ASSERT_TRUE(waitFor(topic));
        QTest::qWait(50);
        EXPECT_EQ(completions, 1);
        ASSERT_TRUE(topic.error.has_value());
        EXPECT_TRUE(topic.key.isEmpty());
    }
}

TEST_F(CloudUploadRoadTest, ARefusedTokenIsPassedOnAndNothingIsUploaded)
{
    server->on("PUT", dietTokenPath, ScriptedReply::envelope(40000, QVariant(), SessionKickedMessage));
    Outcome outcome;
    road.uploadSubmissionPicture(QStringLiteral("sport"), picture(320, 320, Qt::red),
                                 [&](const QString& key, const QString& url, const std::optional<ClientError>& error) {
                                     outcome = {true, key, url, error};
                                 });
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->domain(), SessionKickedMessage);
    EXPECT_TRUE(storeRequests().isEmpty());
}

TEST(UploadPicture, SubmissionPicturesGetAShorterSideOf320UnlessNarrowerThan320)
{
    const struct
    {
        QSize picked;
        QSize scaled;
    } cases[] = {
        {{640, 480}, {427, 320}},   {{480, 640}, {320, 427}}, {{320, 1000}, {320, 1000}},
        {{1000, 200}, {1600, 320}}, {{319, 900}, {319, 900}}, {{200, 100}, {200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.picked.width()).arg(c.picked.height()).toStdString());
        EXPECT_EQ(UploadPicture::scaledForSubmission(picture(c.picked.width(), c.picked.height(), Qt::gray)).size(),
                  c.scaled);
    }
}

TEST(UploadPicture, TopicPicturesAre400WideInProportion)
{
    EXPECT_EQ(UploadPicture::scaledForTopic(picture(800, 600, Qt::gray)).size(), QSize(400, 300));
    EXPECT_EQ(UploadPicture::scaledForTopic(picture(200, 100, Qt::gray)).size(), QSize(400, 200));
}
