// What one account may see and change of another's: details, pictures, history, weighings and
// scales, by the household and the relations with their permissions.
#include "DevServerFixture.h"

#include <QJsonArray>

namespace {

using Fields = QList<QPair<QString, QString>>;

struct Account
{
    QString login;
    QString key;
    qint64 id = 0;
};

class RelationAccessTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        a = account(QStringLiteral("13800000021"));
        b = account(QStringLiteral("13800000022"));
        const ApiReply child = post(QStringLiteral("v5/user_profiles/save.json"),
                                    {{"terminal_user_session_key", a.key}, {"user_id", ""}, {"nick_name", "宝宝"},
                                     {"gender", "1"}, {"height", "80"}, {"birthday", "2024-01-02"},
                                     {"category_type", "1"}});
        childId = data(child).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
        ASSERT_GT(childId, 0);
        upload(a, a.id, "2024-03-01 08:00:00", "A1");
    }

    Account account(const QString& login)
    {
        Account made{login, signUp(login), 0};
        made.id = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", made.key}}));
        return made;
    }

    // `from` asks `to` into a relation (1 family, 2 friend); `to` agrees. Each side opens the
    // measurements or not.
    void relate(const Account& from, const Account& to, int group, bool fromOpens, bool toOpens)
    {
        const auto flags = [](bool measurements) {
            return Fields{{"my_info", "1"}, {"my_measuring", measurements ? "1" : "0"}, {"my_topic", "1"},
                          {"my_notice", "1"}, {"my_attention", "1"}};
        };
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    Fields{{"terminal_user_session_key", from.key}, {"request_account_name", to.login},
                                           {"group_flag", QString::number(group)}} + flags(fromOpens));
        ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
        const ApiReply agreed = post(QStringLiteral("v5/healths/user_request_check.json"),
                                     Fields{{"terminal_user_session_key", to.key},
                                            {"id", data(asked).value(QStringLiteral("id")).toString()},
                                            {"request_flag", "1"}} + flags(toOpens));
        ASSERT_TRUE(envelope(agreed).isSuccess()) << agreed.body().toStdString();
    }

    ApiReply upload(const Account& by, qint64 userId, const char* when, const char* uuid)
    {
        const QJsonObject entry{{"user_id", QString::number(userId)}, {"weight", "61.0"}, {"bodyfat", "20.5"},
                                {"local_updated_at", when}, {"uuid", uuid}};
        return post(QStringLiteral("v5/measurements/synchronize.json"),
                    {{"terminal_user_session_key", by.key},
                     {"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson())}});
    }

    ApiReply detail(const Account& viewer, qint64 shown)
    {
        return get(QStringLiteral("v5/healths/user_detail.json"),
                   {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)},
                    {"view_id", QString::number(shown)}});
    }

    Account a;
    Account b;
    qint64 childId = 0;
};

TEST_F(RelationAccessTest, DetailsGoOnlyToTheHouseholdAndRelatedAccounts)
{
    // A stranger learns nothing of A or of the child kept under A's account, not even where
    // their head images lie.
    for (const qint64 shown : {a.id, childId}) {
        SCOPED_TRACE(shown);
        const ApiReply refused = detail(b, shown);
        EXPECT_EQ(refused.code(), ApiReply::Forbidden);
        EXPECT_FALSE(refused.body().contains(a.login.toUtf8()));
        EXPECT_FALSE(refused.body().contains("birthday"));
        EXPECT_FALSE(refused.body().contains("avatar"));
    }

    // A friend of A's sees A's details and what A opens to him.
    const Account f = account(QStringLiteral("13800000023"));
    relate(a, f, 2, true, false);
    const QVariantMap seen = data(detail(f, a.id));
    EXPECT_EQ(seen.value(QStringLiteral("birthday")).toString(), QStringLiteral("1990-05-06"));
    EXPECT_EQ(seen.value(QStringLiteral("height")).toString(), QStringLiteral("172"));
    EXPECT_EQ(seen.value(QStringLiteral("group_flag")).toInt(), 2);
    EXPECT_EQ(detail(f, childId).code(), ApiReply::Forbidden) << "A's friend is not A's child's";
    // A sees his own child.
    EXPECT_EQ(data(detail(a, childId)).value(QStringLiteral("birthday")).toString(), QStringLiteral("2024-01-02"));
}

TEST_F(RelationAccessTest, AFriendReadsHistoryOnlyOnceItIsOpenedToHimAndDeletesNone)
{
    const Account f = account(QStringLiteral("13800000023"));
    relate(a, f, 2, true, false);  // A opens his measurements to F, F keeps his closed
    relate(b, a, 2, false, false);
    const auto history = [&](const Account& viewer, qint64 shown, const QString& path, Fields extra = {}) {
        extra.append(qMakePair(QStringLiteral("terminal_user_session_key"), viewer.key));
        extra.append(qMakePair(QStringLiteral("user_id"), QString::number(shown)));
        return path.startsWith(QLatin1String("v5/measurements/delete")) ? put(path, extra) : get(path, extra);
    };
    const struct {
        const char* name;
        const Account* viewer;
        qint64 shown;
        int code;
    } cases[] = {
        {"a friend A opened his measurements to", &f, a.id, ApiReply::Success},
        {"a friend A keeps them closed to", &b, a.id, ApiReply::Forbidden},
        {"A of a friend who keeps them closed", &a, f.id, ApiReply::Forbidden},
        {"A's friend of A's child", &f, childId, ApiReply::Forbidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(history(*c.viewer, c.shown, QStringLiteral("v5/measurements/get_history_dates.json")).code(), c.code);
        EXPECT_EQ(history(*c.viewer, c.shown, QStringLiteral("v5/measurements/histories.json"),
                          {{"current_date", "2024-03-31"}}).code(),
                  c.code);
    }
    const QVariantList days = data(history(f, a.id, QStringLiteral("v5/measurements/histories.json"),
                                           {{"current_date", "2024-03-31"}}))
                                  .value(QStringLiteral("measurements")).toList();
    ASSERT_EQ(days.size(), 1);
    const QString measurementId = days.first().toList().value(1).toMap().value(QStringLiteral("data_id")).toString();
    EXPECT_EQ(history(b, a.id, QStringLiteral("v5/measurements/delete_history.json"), {{"measurement_id", measurementId}})
                  .code(),
              ApiReply::Forbidden);
    // Reading is all the permission opens: the friend deletes nothing.
    EXPECT_EQ(history(f, a.id, QStringLiteral("v5/measurements/delete_history.json"), {{"measurement_id", measurementId}})
                  .code(),
              ApiReply::Forbidden);
    EXPECT_EQ(data(history(a, a.id, QStringLiteral("v5/measurements/get_history_dates.json")))
                  .value(QStringLiteral("history_dates_ary")).toList().size(),
              1);
    EXPECT_EQ(history(a, a.id, QStringLiteral("v5/measurements/delete_history.json"), {{"measurement_id", measurementId}})
                  .code(),
              ApiReply::Success);
    EXPECT_TRUE(data(history(a, a.id, QStringLiteral("v5/measurements/get_history_dates.json")))
                    .value(QStringLiteral("history_dates_ary")).toList().isEmpty());
}

TEST_F(RelationAccessTest, TheScaleWeighsFamilyWithAccountsButNoStranger)
{
    const Account m = account(QStringLiteral("13800000024"));
    relate(a, m, 1, true, true);
    EXPECT_TRUE(envelope(upload(a, m.id, "2024-03-02 08:00:00", "M1")).isSuccess());
    EXPECT_EQ(data(get(QStringLiteral("v5/measurements.json"),
                       {{"terminal_user_session_key", m.key}, {"user_id", QString::number(m.id)}}))
                  .value(QStringLiteral("data_nums")).toInt(),
              1) << "the weighing is his";
    EXPECT_EQ(upload(b, a.id, "2024-03-02 09:00:00", "B1").code(), ApiReply::Forbidden);
    const Account f = account(QStringLiteral("13800000023"));
    relate(a, f, 2, true, true);
    EXPECT_EQ(upload(a, f.id, "2024-03-02 10:00:00", "F1").code(), ApiReply::Forbidden) << "friends weigh at home";
}

TEST_F(RelationAccessTest, AScalesTypeIsToldOnlyToTheCircleThatBoundIt)
{
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/commons/save_device.json"),
                              {{"terminal_user_session_key", a.key}, {"mac", "c8:fd:19:00:00:01"}, {"scale_type", "3"}}))
                    .isSuccess());
    const Account m = account(QStringLiteral("13800000024"));
    relate(a, m, 1, true, true);
    const auto typeFor = [&](const Account& asking) {
        return json(get(QStringLiteral("v5/commons/get_scale_type_for_mac.json"),
                        {{"terminal_user_session_key", asking.key}, {"mac", "C8:FD:19:00:00:01"}}))
            .value(QStringLiteral("data")).toMap().value(QStringLiteral("scale_type"));
    };
    EXPECT_EQ(typeFor(a).toInt(), 3);
    EXPECT_EQ(typeFor(m).toInt(), 3);
    EXPECT_TRUE(NullMarker::is(typeFor(b)) || typeFor(b).isNull()) << typeFor(b).toString().toStdString();
}

} // namespace
