// The stored QQ sign-in: its file, its formats, the profile merge and the expiry rule.
#include "account/rules/ThirdPartyLogin.h"
#include "api/StoredAccountState.h"
#include "platform/foundation/AppHome.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("saveQQLoginAccessToken");
const QString kOpenId = QStringLiteral("saveQQLoginOpenId");
const QString kExpiry = QStringLiteral("saveQQLoginExpirationDate");

QString folder()
{
    return AppHome::documentFilePath(QStringLiteral("saveThirdPartyLoginInformation"));
}

QDateTime at(qint64 secondsSince1970, int milliseconds = 0)
{
    return QDateTime::fromMSecsSinceEpoch(secondsSince1970 * 1000 + milliseconds);
}

TEST(ThirdPartyLoginTest, ReadingNothingLeavesAnEmptyFolder)
{
    EXPECT_TRUE(ThirdPartyLogin::getQQLoginInformation().isEmpty());
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

TEST(ThirdPartyLoginTest, TokenKeysRoundTripInAFileOnlyTheUserCanRead)
{
    const QVariantMap token = ThirdPartyLogin::tokenInformation("T0KEN", "OPENID-1", at(1700000000, 999));
    ThirdPartyLogin::saveQQLoginInformation(token);

    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation(), token);
    EXPECT_EQ(token.keys(), (QStringList{kToken, kExpiry, kOpenId}));
    EXPECT_EQ(token.value(kExpiry), QVariant("1700000000")) << "the fraction is cut off, not rounded";

    const QFileInfo file(folder() + "/saveQQLoginInformation");
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QFileInfo(folder()).permissions() & (QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
}

TEST(ThirdPartyLoginTest, RemovalForgetsItAndTheWipeKeepsIt)
{
    QuenvarDB().createDataBase();
    ThirdPartyLogin::saveQQLoginInformation(ThirdPartyLogin::tokenInformation("T", "O", at(1)));
    QuenvarUserDefault::ClearAll();
    EXPECT_FALSE(ThirdPartyLogin::getQQLoginInformation().isEmpty()) << "signing in again needs the open id";

    ThirdPartyLogin::removeQQLoginInformation();
    EXPECT_TRUE(ThirdPartyLogin::getQQLoginInformation().isEmpty());
}

TEST(ThirdPartyLoginTest, ProfileFillsOnlyWhatItCarries)
{
    const QVariantMap stored{{kToken, "T"}, {"saveQQLoginNickName", "旧昵称"}, {"saveQQLoginSex", "1"}};
    const struct
    {
        const char* name;
        QVariantMap profile;
        QVariantMap expected;
    } cases[] = {
        {"full profile",
         {{"figureurl_qq_2", "http://q.qlogo.cn/100"}, {"nickname", "小鱼"}, {"gender", "女"}},
         {{kToken, "T"}, {"saveQQLoginFigureUrl", "http://q.qlogo.cn/100"}, {"saveQQLoginNickName", "小鱼"}, {"saveQQLoginSex", "0"}}},
        {"male", {{"gender", "男"}}, {{kToken, "T"}, {"saveQQLoginNickName", "旧昵称"}, {"saveQQLoginSex", "1"}}},
        {"other gender kept as sent", {{"gender", "未知"}},
         {{kToken, "T"}, {"saveQQLoginNickName", "旧昵称"}, {"saveQQLoginSex", "未知"}}},
        {"empty values change nothing", {{"nickname", ""}, {"gender", ""}, {"figureurl_qq_2", ""}}, stored},
        {"nothing usable", {{"ret", 0}}, stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThirdPartyLogin::mergedWithQQProfile(stored, c.profile), c.expected);
    }
}

TEST(ThirdPartyLoginTest, ExpiresOnlyOnceTheSecondHasPassed)
{
    const QDateTime now = at(1700000000);
    const auto expired = [&](const QVariant& expiry) {
        return ThirdPartyLogin::isQQLoginExpired({{kExpiry, expiry}}, now);
    };
    EXPECT_FALSE(expired("1700000000")) << "an expiry equal to now is still valid";
    EXPECT_FALSE(expired("1700000001"));
    EXPECT_TRUE(expired("1699999999"));
    EXPECT_TRUE(expired("not a number"));
    EXPECT_TRUE(ThirdPartyLogin::isQQLoginExpired({}, now));
}

// The API reads the same file on its own (it may not depend on the screens' library); both
// sides must see one QQ sign-in, and none once it is removed.
TEST(ThirdPartyLoginTest, TheApiReadsTheQQSignInThatIsStoredHere)
{
    StoredAccountState::setQQLoginInformationSource({});
    EXPECT_TRUE(StoredAccountState::qqLoginInformation().isEmpty());

    const QVariantMap stored = ThirdPartyLogin::mergedWithQQProfile(
        ThirdPartyLogin::tokenInformation("qq-token", "qq-open-id", at(1767225600, 900)),
        {{"nickname", "小明"}, {"gender", "男"}, {"figureurl_qq_2", "http://q/p.png"}});
    ThirdPartyLogin::saveQQLoginInformation(stored);

    EXPECT_EQ(QFileInfo(StoredAccountState::qqLoginInformationPath()).canonicalFilePath(),
              QFileInfo(QDir(folder()).filePath("saveQQLoginInformation")).canonicalFilePath());
    const QVariantMap seen = StoredAccountState::qqLoginInformation();
    EXPECT_EQ(seen, ThirdPartyLogin::getQQLoginInformation());
    EXPECT_EQ(seen, stored);
    EXPECT_EQ(seen.value(kToken), QVariant("qq-token"));
    EXPECT_EQ(seen.value(kOpenId), QVariant("qq-open-id"));
    EXPECT_EQ(seen.value(kExpiry), QVariant("1767225600"));

    ThirdPartyLogin::removeQQLoginInformation();
    EXPECT_TRUE(StoredAccountState::qqLoginInformation().isEmpty());
}

} // namespace
