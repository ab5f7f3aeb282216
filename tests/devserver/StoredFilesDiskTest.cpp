// What the cloud store's stand-in keeps on disk: a token stores a post's pictures and no more, an
// account's files stay within its quota, and what no row names (a replaced head image, an upload
// never used) leaves the data folder.
#include "DevServerFixture.h"

#include "CloudFileRoutes.h"

#include <QDateTime>
#include <QUrl>

namespace {

class StoredFilesDiskTest : public DevServerTest
{
public:
    QString uploadToken(const DevServerMember& who)
    {
        return data(get(QStringLiteral("v5/files/uptoken.json"), {{"terminal_user_session_key", who.key}}))
            .value(QStringLiteral("uptoken"))
            .toString();
    }
    // Stores `bytes` with `token`; the reply of the store.
    ApiReply upload(const QString& token, const QByteArray& bytes)
    {
        const QByteArray body = "--q\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token.toUtf8()
                                + "\r\n--q\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n"
                                  "Content-Type: image/jpeg\r\n\r\n" + bytes + "\r\n--q--\r\n";
        return server->answer("POST", "/upload", "multipart/form-data; boundary=q", body);
    }
    static QString keyOf(const ApiReply& stored)
    {
        return Json::parse(stored.body()).toMap().value(QStringLiteral("key")).toString();
    }
    // Makes every stored file look as old as `seconds`.
    void ageFiles(qint64 seconds)
    {
        ASSERT_TRUE(server->context().database.execute(QStringLiteral("UPDATE files SET created_at = ?"),
                                                       {QDateTime::currentDateTime().addSecs(-seconds).toString(Qt::ISODate)}));
    }
    // Saves a profile of the account's, `userId`'s (0: a new family member's), with `picture` as
    // its head image, or with none and `flag`; the reply.
    ApiReply saveProfile(const DevServerMember& who, qint64 userId, const QByteArray& picture, const QByteArray& flag = "1")
    {
        QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"terminal_user_session_key\"\r\n\r\n" + who.key.toUtf8()
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"user_id\"\r\n\r\n"
                          + (userId > 0 ? QByteArray::number(userId) : QByteArray())
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"gender\"\r\n\r\n1"
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"height\"\r\n\r\n172"
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"birthday\"\r\n\r\n1990-05-06"
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"avatar_have_flag\"\r\n\r\n" + flag;
        if (!picture.isEmpty())
            body += "\r\n--b\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"a.jpg\"\r\n"
                    "Content-Type: image/jpeg\r\n\r\n" + picture;
        body += "\r\n--b--\r\n";
        return server->answer("POST", "/api/v5/user_profiles/save.json", "multipart/form-data; boundary=b", body);
    }
    // Saves the member's own profile so; the key of the head image it then shows.
    QString saveHeadImage(const DevServerMember& who, const QByteArray& picture, const QByteArray& flag = "1")
    {
        const ApiReply saved = saveProfile(who, who.id, picture, flag);
        EXPECT_TRUE(envelope(saved).isSuccess()) << saved.body().toStdString();
        const QString address = data(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", who.key}}))
                                    .value(QStringLiteral("user")).toMap().value(QStringLiteral("user_profile")).toMap()
                                    .value(QStringLiteral("avatar")).toString();
        return address.isEmpty() ? QString() : QUrl(address).path().mid(QStringLiteral("/files/").size());
    }
};

} // namespace

TEST_F(StoredFilesDiskTest, AnUploadTokenStoresAPostsPicturesAndNoMore)
{
    const DevServerMember poster = member(QStringLiteral("13800000001"));
    const QString token = uploadToken(poster);
    for (int picture = 0; picture < CloudFileRoutes::usesPerToken; ++picture)
        ASSERT_EQ(upload(token, "JPEG" + QByteArray::number(picture)).httpStatus(), 200) << picture;
    const ApiReply spent = upload(token, "JPEG-one-more");
    EXPECT_EQ(spent.httpStatus(), 401);
    EXPECT_EQ(server->context().database.row(QStringLiteral("SELECT COUNT(*) AS n FROM files")).value("n").toInt(),
              CloudFileRoutes::usesPerToken);
    EXPECT_EQ(upload(uploadToken(poster), "JPEG-new-token").httpStatus(), 200) << "a new token stores again";
}

TEST_F(StoredFilesDiskTest, AnAccountsFilesStayWithinItsQuotaAndItsUnusedUploadsMakeRoom)
{
    server->context().bounds.fileBytesPerAccount = 100;
    const DevServerMember full = member(QStringLiteral("13800000001"));
    const DevServerMember other = member(QStringLiteral("13800000002"));
    const QByteArray forty(40, 'j');
    const QString first = keyOf(upload(uploadToken(full), forty));
    const QString second = keyOf(upload(uploadToken(full), forty));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    const ApiReply refused = upload(uploadToken(full), forty);
    EXPECT_EQ(refused.httpStatus(), 403) << refused.body().toStdString();
    EXPECT_TRUE(keyOf(refused).isEmpty());
    EXPECT_EQ(upload(uploadToken(other), forty).httpStatus(), 200) << "another account has its own quota";

    // Within the hour an upload may still be waiting for its post: it counts. Past it, one that a
    // row shows still counts; one nothing shows was never used and goes.
    ASSERT_TRUE(server->context().database.execute(QStringLiteral("UPDATE profiles SET avatar = ? WHERE user_id = ?"),
                                                   {first, full.id}));
    ageFiles(CloudFileRoutes::unnamedUploadSeconds + 60);
    EXPECT_EQ(upload(uploadToken(full), forty).httpStatus(), 200);
    EXPECT_TRUE(isServed(first) && isKept(first));
    EXPECT_FALSE(isServed(second));
    EXPECT_FALSE(isKept(second));
    EXPECT_EQ(upload(uploadToken(full), forty).httpStatus(), 403);
}

TEST_F(StoredFilesDiskTest, AReplacedOrRemovedHeadImageLeavesTheDataFolder)
{
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const QString first = saveHeadImage(owner, QByteArray("\xff\xd8\xff", 3) + "first");
    ASSERT_TRUE(first.startsWith(QLatin1String("avatars/"))) << first.toStdString();
    const QString second = saveHeadImage(owner, QByteArray("\xff\xd8\xff", 3) + "second");
    ASSERT_NE(second, first);
    EXPECT_FALSE(isServed(first));
    EXPECT_FALSE(isKept(first));
    EXPECT_TRUE(isServed(second));
    EXPECT_EQ(saveHeadImage(owner, QByteArray(), "0"), second) << "a save without a picture keeps it";
    EXPECT_TRUE(isKept(second));
    EXPECT_EQ(saveHeadImage(owner, QByteArray(), "2"), QString());
    EXPECT_FALSE(isKept(second)) << "a removed head image goes too";
}

TEST_F(StoredFilesDiskTest, UploadsNoRowNamesGoAtTheNextStart)
{
    const DevServerMember poster = member(QStringLiteral("13800000001"));
    const QString used = keyOf(upload(uploadToken(poster), "JPEG-used"));
    const QString unused = keyOf(upload(uploadToken(poster), "JPEG-unused"));
    const QString recent = keyOf(upload(uploadToken(poster), "JPEG-recent"));
    ASSERT_TRUE(server->context().database.execute(QStringLiteral("UPDATE profiles SET avatar = ? WHERE user_id = ?"),
                                                   {used, poster.id}));
    ASSERT_TRUE(server->context().database.execute(QStringLiteral("UPDATE files SET created_at = ? WHERE key != ?"),
                                                   {QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODate), recent}));
    server.reset();
    DevServer started(folder.path());
    started.log().setSink([](const QString&) {});
    QString error;
    ASSERT_NE(started.start(0, &error), 0) << error.toStdString();
    EXPECT_TRUE(isKept(used));
    EXPECT_FALSE(isKept(unused));
    EXPECT_TRUE(isKept(recent)) << "one that may still be waiting for its post stays";
}

TEST_F(StoredFilesDiskTest, HeadImagesCountInTheQuotaAndADeletedMembersGoesWithHim)
{
    server->context().bounds.fileBytesPerAccount = 100;
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const QByteArray sixty = QByteArray("\xff\xd8\xff", 3) + QByteArray(57, 'j');
    const ApiReply first = saveProfile(owner, 0, sixty);
    ASSERT_TRUE(envelope(first).isSuccess()) << first.body().toStdString();
    const qint64 memberId = data(first).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
    const QString memberPicture =
        server->context().database.row(QStringLiteral("SELECT avatar FROM profiles WHERE user_id = ?"), {memberId}).value("avatar").toString();
    ASSERT_TRUE(isKept(memberPicture));

    // Another member with another head image would pass the account's quota.
    const int before = server->context().database.row(QStringLiteral("SELECT COUNT(*) AS n FROM users")).value("n").toInt();
    const ApiReply second = saveProfile(owner, 0, sixty);
    EXPECT_EQ(second.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(second).refusalText(), RefusalText::filesFull);
    EXPECT_EQ(server->context().database.row(QStringLiteral("SELECT COUNT(*) AS n FROM users")).value("n").toInt(), before);

    // The member deleted, his head image goes, and its room is the account's again.
    ASSERT_TRUE(envelope(put(QStringLiteral("v5/users/delete_second_level_users.json"),
                             {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(memberId)}}))
                    .isSuccess());
    EXPECT_FALSE(isServed(memberPicture) || isKept(memberPicture));
    EXPECT_TRUE(envelope(saveProfile(owner, 0, sixty)).isSuccess());
}
