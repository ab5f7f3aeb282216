// The public parameters every request carries, as the server receives them.
#include "ClientTestFixture.h"

#include "api/QuenvarClient.h"
#include "api/PublicParameters.h"
#include "api/StoredSessionKey.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"

namespace {

struct DeviceCase
{
    const char* name;
    const char* machine;
    const char* systemVersion;
    QString cellphoneType;  // null: the key is left out
};

std::ostream& operator<<(std::ostream& os, const DeviceCase& c)
{
    return os << c.name;
}

class CellphoneType : public ::testing::TestWithParam<DeviceCase>
{
};

} // namespace

TEST_P(CellphoneType, FollowsTheModelTableAndTheVersionAsOneDecimal)
{
    const DeviceCase& c = GetParam();
    EXPECT_EQ(PublicParameters::cellphoneType(QString::fromLatin1(c.machine), QString::fromLatin1(c.systemVersion)),
              c.cellphoneType);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CellphoneType,
    ::testing::Values(DeviceCase{"iPhone6", "iPhone7,2", "8.4", QStringLiteral("iPhone 6-8.4")},
                      DeviceCase{"PatchVersionDropped", "iPhone7,1", "9.0.2", QStringLiteral("iPhone 6 Plus-9.0")},
                      DeviceCase{"TwoDigitMajor", "iPhone6,2", "10.3.3", QStringLiteral("iPhone 5S-10.3")},
                      DeviceCase{"WholeVersion", "iPad2,5", "7", QStringLiteral("iPad Mini-7.0")},
                      DeviceCase{"Simulator", "x86_64", "12", QStringLiteral("Simulator-12.0")},
                      DeviceCase{"OldSimulator", "i386", "6.1", QStringLiteral("Simulator-6.1")},
                      DeviceCase{"IPod", "iPod5,1", "8.1", QStringLiteral("iPod Touch 5-8.1")},
                      DeviceCase{"LastIPad", "iPad3,6", "8.0", QStringLiteral("iPad 3-8.0")},
                      DeviceCase{"LaterModelUnknown", "iPhone8,1", "9.1", QString()},
                      DeviceCase{"CaseMatters", "iphone7,2", "8.4", QString()},
                      DeviceCase{"Linux", "aarch64", "12", QString()},
                      DeviceCase{"Empty", "", "8.4", QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, CallersDictionaryHoldsThePublicParametersAndFixedKeysOverwriteTheCallers)
{
    server->on("POST", QStringLiteral("/api/v5/echo.json"), ScriptedReply::envelope(20000, QVariantMap()));
    QVariantMap params{{QStringLiteral("app_revision"), QStringLiteral("9.9")},
                       {QStringLiteral("intf_revision"), QStringLiteral("0")},
                       {QStringLiteral("app_id"), QStringLiteral("other")},
                       {QStringLiteral("platform"), QStringLiteral("android")},
                       {QStringLiteral("address"), QStringLiteral("北京")},
                       {QStringLiteral("weight"), QStringLiteral("60.5")}};

    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->postWithUrl(QStringLiteral("v5/echo.json"), params, recorder.block());

    const QVariantMap expected{{QStringLiteral("app_revision"), QStringLiteral("3.1.1")},
                               {QStringLiteral("intf_revision"), QStringLiteral("1.2")},
                               {QStringLiteral("app_id"), QStringLiteral("Quenvar_Bodyfat")},
                               {QStringLiteral("platform"), QStringLiteral("iphone")},
                               {QStringLiteral("cellphone_type"), QStringLiteral("iPhone 6-8.4")},
                               {QStringLiteral("systemLaunguage"), QStringLiteral("zh-Hans")},
                               {QStringLiteral("address"), QStringLiteral("")},
                               {QStringLiteral("weight"), QStringLiteral("60.5")}};
    EXPECT_EQ(params, expected);

    ASSERT_TRUE(recorder.wait());
    const RecordedRequest request = server->lastRequest();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(request.field(it.key()), it.value().toString()) << it.key().toStdString();
    EXPECT_FALSE(request.hasField(QStringLiteral("terminal_user_session_key")));
}

TEST_F(ClientTest, UnknownModelRemovesTheCallersCellphoneType)
{
    DeviceIdentity::setSource([] {
        return DeviceIdentity{QStringLiteral("iPhone8,1"), QStringLiteral("9.1"), QStringLiteral("en")};
    });
    QVariantMap params{{QStringLiteral("cellphone_type"), QStringLiteral("mine")}};
    QuenvarClient::sharedClient()->AddPublicParamsForDictionary(params);
    EXPECT_FALSE(params.contains(QStringLiteral("cellphone_type")));
    EXPECT_EQ(params.value(QStringLiteral("systemLaunguage")), QStringLiteral("en"));
    EXPECT_EQ(QuenvarClient::getCurrentDeviceType(), QString());
}

TEST_F(ClientTest, SessionKeyFromTheStoreOnlyWhenThereIsOne)
{
    const QString key = QStringLiteral("terminal_user_session_key");
    struct Case
    {
        const char* name;
        std::optional<QString> stored;  // nullopt: nobody signed in
        QVariant callers;               // invalid: the caller sets none
        QVariant expected;              // invalid: the key stays absent
    };
    const Case cases[] = {
        {"nobody signed in, none given", std::nullopt, {}, {}},
        {"nobody signed in, caller's kept", std::nullopt, QStringLiteral("c1"), QStringLiteral("c1")},
        {"empty stored key keeps the caller's", QStringLiteral(""), QStringLiteral("c1"), QStringLiteral("c1")},
        {"stored key added", QStringLiteral("s1"), {}, QStringLiteral("s1")},
        {"stored key replaces the caller's", QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("s1")},
    };
    for (const Case& c : cases) {
        if (c.stored)
            signIn(*c.stored);
        else
            PublicParameters::setSessionKeySource({});
        QVariantMap params;
        if (c.callers.isValid())
            params.insert(key, c.callers);
        QuenvarClient::sharedClient()->AddPublicParamsForDictionary(params);
        EXPECT_EQ(params.value(key), c.expected) << c.name;
    }
}

TEST_F(ClientTest, GetCarriesThePublicParametersAndSessionKeyInTheQuery)
{
    signIn(QStringLiteral("abc+/=&"));
    server->on("GET", QStringLiteral("/api/v5/user_profiles.json"), ScriptedReply::envelope(20000, QVariantList()));
    QVariantMap params{{QStringLiteral("page"), QStringLiteral("2")}};

    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/user_profiles.json"), params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.verb, "GET");
    EXPECT_TRUE(request.body.isEmpty());
    QStringList queryNames;
    for (const auto& pair : request.query)
        queryNames.append(pair.first);
    EXPECT_EQ(queryNames, (QStringList{"address", "app_id", "app_revision", "cellphone_type", "intf_revision", "page",
                                       "platform", "systemLaunguage", "terminal_user_session_key"}));
    EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), QStringLiteral("abc+/=&"));
    EXPECT_EQ(recorder.result(), QVariantList());
}

TEST_F(ClientTest, SessionKeyIsTheAccountOwnersFromTheLocalStore)
{
    QuenvarDB().createDataBase();
    QVariantMap before;
    QuenvarClient::sharedClient()->AddPublicParamsForDictionary(before);
    EXPECT_FALSE(before.contains(QStringLiteral("terminal_user_session_key")));

    DBUser owner;
    owner.saveUserInfo({{QStringLiteral("id"), QStringLiteral("1")},
                        {QStringLiteral("usertype"), QStringLiteral("0")},
                        {QStringLiteral("nick_name"), QStringLiteral("owner")},
                        {QStringLiteral("serverID"), QStringLiteral("11")},
                        {QStringLiteral("terminal_user_session_key"), QStringLiteral("stored-key")}},
                       0);
    ASSERT_EQ(DBUser().getUserSession(), QStringLiteral("stored-key"));

    QVariantMap after{{QStringLiteral("terminal_user_session_key"), QStringLiteral("caller")}};
    QuenvarClient::sharedClient()->AddPublicParamsForDictionary(after);
    EXPECT_EQ(after.value(QStringLiteral("terminal_user_session_key")), QStringLiteral("stored-key"));
}

TEST_F(ClientTest, WithoutAnAccountOwnerRequestsThatNameTheSessionLeaveItOut)
{
    QuenvarDB().createDataBase();
    EXPECT_TRUE(PublicParameters::sessionKey().isNull());

    QVariantMap plan{{QStringLiteral("terminal_user_session_key"), QStringLiteral("caller")}};
    StoredSessionKey::writeInto(plan);
    EXPECT_FALSE(plan.contains(QStringLiteral("terminal_user_session_key")));
}

TEST(PublicParameters, PositionalListGetsTheVersionsAndAppIdInFront)
{
    QVariantList list{QStringLiteral("x")};
    QuenvarClient::sharedClient()->AddPublicParamsForArray(list);
    EXPECT_EQ(list, (QVariantList{QStringLiteral("1.2"), QStringLiteral("3.1.1"), QStringLiteral("Quenvar_Bodyfat"),
                                  QStringLiteral("x")}));
}
