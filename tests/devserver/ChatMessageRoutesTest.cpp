// The system and private messages: an account sees the requests waiting for its own answer,
// reports only its own entries read, and learns of a request's sender only through its own
// request.
#include "DevServerFixture.h"

#include "AccountRecords.h"
#include "ChatMessageRoutes.h"
#include "DevServerDatabase.h"

#include "platform/sdk/ChatPrivateMessageLog.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

namespace {

using Member = DevServerMember;

class ChatMessageRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        a = member(QStringLiteral("13800000031"));
        b = member(QStringLiteral("13800000032"));
        c = member(QStringLiteral("13800000033"));
    }

    QString ask(const Member& from, const Member& to, int group, const QString& opensProfile = QStringLiteral("1"))
    {
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    {{"terminal_user_session_key", from.key}, {"request_account_name", to.login},
                                     {"group_flag", QString::number(group)}, {"my_info", opensProfile}, {"my_measuring", "0"}});
        EXPECT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
        return data(asked).value(QStringLiteral("id")).toString();
    }

    ApiReply notices(const Member& viewer, qint64 userId)
    {
        return get(QStringLiteral("v5/healths/my_notice_list.json"),
                   {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(userId)}, {"page", "1"}});
    }

    // The server's file, read beside it.
    DevServerDatabase& side()
    {
        if (!m_side) {
            m_side = std::make_unique<DevServerDatabase>(folder.path());
            QString error;
            EXPECT_TRUE(m_side->open(&error)) << error.toStdString();
        }
        return *m_side;
    }

    Member a;
    Member b;
    Member c;
    std::unique_ptr<DevServerDatabase> m_side;
};

TEST_F(ChatMessageRoutesTest, TheNoticeListHoldsTheRequestsWaitingForTheAccountsAnswer)
{
    const QString family = ask(a, b, 1);
    ask(c, b, 2);
    ask(b, a, 2);

    const QVariantMap list = data(notices(b, b.id));
    const QVariantList entries = list.value(QStringLiteral("notice_list")).toList();
    ASSERT_EQ(entries.size(), 2);
    const QVariantMap newest = entries.at(0).toMap();
    const QVariantMap older = entries.at(1).toMap();
    EXPECT_EQ(newest.value("operate_type").toString(), "friend_request");
    EXPECT_EQ(newest.value("notice_from_id").toLongLong(), c.id);
    EXPECT_EQ(older.value("operate_type").toString(), "family_request");
    EXPECT_EQ(older.value("id").toString(), family);
    EXPECT_NE(older.value("operate_flag").toInt(), 0);
    EXPECT_TRUE(older.contains("view_flag"));
    EXPECT_EQ(list.value("data_num_undo").toInt(), 2);

    // Reported read: the flag goes; another account's uuid is passed over.
    const QString othersUuid = ChatMessageRoutes::requestUuid(data(notices(a, a.id)).value("notice_list").toList()
                                                                 .first().toMap().value("id").toLongLong());
    const ApiReply marked = post(QStringLiteral("v5/healths/message_status_update.json"),
                                 {{"terminal_user_session_key", b.key}, {"user_id", QString::number(b.id)},
                                  {"msg_uuid_ary", older.value("msg_uuid").toString() + "," + othersUuid + ","}});
    ASSERT_TRUE(envelope(marked).isSuccess());
    EXPECT_EQ(data(marked).value("updated").toInt(), 1);
    const QVariantList after = data(notices(b, b.id)).value("notice_list").toList();
    EXPECT_FALSE(after.at(1).toMap().contains("view_flag"));
    EXPECT_TRUE(after.at(0).toMap().contains("view_flag"));
    EXPECT_TRUE(data(notices(a, a.id)).value("notice_list").toList().first().toMap().contains("view_flag"));

    // Answered, the request leaves the list.
    post(QStringLiteral("v5/healths/user_request_check.json"),
         {{"terminal_user_session_key", b.key}, {"id", family}, {"request_flag", "0"}});
    EXPECT_EQ(data(notices(b, b.id)).value("notice_list").toList().size(), 1);
}

TEST_F(ChatMessageRoutesTest, AskingAgainWhileARequestWaitsChangesItInsteadOfAddingOne)
{
    const QString first = ask(a, b, 1);
    for (int again = 0; again < 50; ++again)
        EXPECT_EQ(ask(a, b, 1), first) << again;
    EXPECT_EQ(ask(a, b, 2, QStringLiteral("0")), first);
    ask(c, b, 1);
    const auto waiting = [&] {
        return side().row(QStringLiteral("SELECT COUNT(*) AS n FROM relation_requests WHERE to_id = ?"), {b.id}).value("n").toInt();
    };
    EXPECT_EQ(waiting(), 2);
    const QVariantList entries = data(notices(b, b.id)).value(QStringLiteral("notice_list")).toList();
    ASSERT_EQ(entries.size(), 2);
    const QVariantMap fromA = entries.at(1).toMap();
    EXPECT_EQ(fromA.value("id").toString(), first);
    EXPECT_EQ(fromA.value("operate_type").toString(), "friend_request") << "the latest asking holds";

    // Once answered, a new request may follow, again only one.
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/user_request_check.json"),
                              {{"terminal_user_session_key", b.key}, {"id", first}, {"request_flag", "0"}}))
                    .isSuccess());
    const QString second = ask(a, b, 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(ask(a, b, 1), second);
    EXPECT_EQ(waiting(), 3);
}

TEST_F(ChatMessageRoutesTest, ARequestIsShownOnlyToTheAccountItWasSentTo)
{
    const QString id = ask(a, b, 1);
    const ApiReply view = get(QStringLiteral("v5/healths/message_view.json"),
                              {{"terminal_user_session_key", b.key}, {"user_id", QString::number(b.id)}, {"id", id},
                               {"role_type", "0"}});
    ASSERT_TRUE(envelope(view).isSuccess());
    EXPECT_EQ(data(view).value("user_id").toLongLong(), a.id);
    EXPECT_EQ(data(view).value("group_flag").toInt(), 1);
    EXPECT_FALSE(data(view).value("purview").toList().isEmpty());

    struct Case {
        const char* what;
        Member viewer;
        qint64 userId;
        QString id;
        int code;
    };
    const Case cases[] = {
        {"another account's request", c, c.id, id, ApiReply::NotFound},
        {"another account's user", c, b.id, id, ApiReply::Forbidden},
        {"no id", b, b.id, QString(), ApiReply::MissingField},
        {"no session", Member{}, b.id, id, ApiReply::NotSignedIn},
    };
    for (const Case& k : cases) {
        QList<QPair<QString, QString>> fields{{"user_id", QString::number(k.userId)}, {"id", k.id}};
        if (!k.viewer.key.isEmpty())
            fields.append({"terminal_user_session_key", k.viewer.key});
        EXPECT_EQ(get(QStringLiteral("v5/healths/message_view.json"), fields).code(), k.code) << k.what;
    }
    EXPECT_EQ(notices(c, b.id).code(), ApiReply::Forbidden) << "another account's notice list";
}

// The answering page shows the sender's sex, age, height and signature unless his request closes
// his personal profile to the account asked.
TEST_F(ChatMessageRoutesTest, ARequestCarriesTheSendersProfileUnlessItClosesIt)
{
    const auto view = [this](const Member& viewer, const QString& id) {
        return data(get(QStringLiteral("v5/healths/message_view.json"),
                        {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)}, {"id", id},
                         {"role_type", "0"}}));
    };
    const QVariantMap opened = view(b, ask(a, b, 2, "1"));
    EXPECT_EQ(opened.value("birthday").toString(), "1990-05-06");
    EXPECT_EQ(opened.value("height").toString(), "172");
    EXPECT_EQ(opened.value("gender").toString(), "1");
    EXPECT_TRUE(opened.contains("sign"));

    const QVariantMap withheld = view(c, ask(a, c, 2, "0"));
    EXPECT_EQ(withheld.value("user_id").toLongLong(), a.id);
    for (const char* key : {"gender", "birthday", "height", "sign"})
        EXPECT_FALSE(withheld.contains(QLatin1String(key))) << key;
}

TEST_F(ChatMessageRoutesTest, PrivateMessagesComePageByPageAndACircleInvitationThatIsNotThereIsRefused)
{
    const ApiReply empty = get(QStringLiteral("v5/healths/message_list.json"),
                               {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}, {"page", "2"}});
    ASSERT_TRUE(envelope(empty).isSuccess());
    EXPECT_EQ(data(empty).value("page").toInt(), 2);
    EXPECT_TRUE(data(empty).value("question_list").toList().isEmpty());

    const ApiReply invitation = post(QStringLiteral("v5/healths/user_check.json"),
                                     {{"terminal_user_session_key", a.key}, {"id", "5"}, {"request_flag", "1"}});
    EXPECT_EQ(invitation.code(), ApiReply::NotFound);
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_check.json"), {{"terminal_user_session_key", a.key}}).code(),
              ApiReply::MissingField);
}

} // namespace

TEST_F(ChatMessageRoutesTest, PrivateMessagesAreWhomTheChatServicePassedMessagesFromTheLastOfEachNewestFirst)
{
    QTemporaryDir service;
    ASSERT_TRUE(service.isValid());
    server->context().chatServiceFolder = service.path();
    const QString manager = AccountRecords::chatAccountOfUser(a.id);
    const auto written = [](const QString& from, const QString& text, const QString& at) {
        ChatMessage message;
        message.from = from;
        message.messageBodies = {ChatMessageBody::textBody(text)};
        message.timestamp = QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return message;
    };
    ChatPrivateMessageLog log(service.path());
    log.note(manager, written("quenvarB", "在吗", "2026-12-14 08:00:00"));
    log.note(manager, written("quenvarC", "周六几点", "2026-12-14 09:00:00"));
    log.note(manager, written("quenvarB", "好的，准时到", "2026-12-14 10:00:00"));
    log.note(AccountRecords::chatAccountOfUser(b.id), written("quenvarC", "给别人的", "2026-12-14 11:00:00"));

    const auto listed = [&](const Member& viewer, const QString& page) {
        return data(get(QStringLiteral("v5/healths/message_list.json"),
                        {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)}, {"page", page}}));
    };
    const QVariantList rows = listed(a, "1").value("question_list").toList();
    ASSERT_EQ(rows.size(), 2) << "one row a sender";
    EXPECT_EQ(rows.at(0).toMap().value("message_user_name").toString(), "quenvarB");
    EXPECT_EQ(rows.at(0).toMap().value("private_last").toString(), "好的，准时到");
    EXPECT_EQ(rows.at(0).toMap().value("created_at").toString(), "2026-12-14 10:00:00");
    EXPECT_EQ(rows.at(1).toMap().value("message_user_name").toString(), "quenvarC");
    EXPECT_TRUE(listed(a, "2").value("question_list").toList().isEmpty());
    EXPECT_EQ(listed(c, "1").value("question_list").toList().size(), 0) << "each account hears of its own only";
}

// Beside a writer's chat account, a row names the user behind it, so the phone can call him what
// it calls him elsewhere; an account that is nobody's (an expert's, the service's, a user's that
// is gone, a name that only looks like one) gives the chat account alone.
TEST_F(ChatMessageRoutesTest, APrivateMessageRowNamesTheUserBehindItsChatAccount)
{
    QTemporaryDir service;
    ASSERT_TRUE(service.isValid());
    server->context().chatServiceFolder = service.path();
    ASSERT_TRUE(side().execute(QStringLiteral("UPDATE profiles SET account_name = ?, gender = '1' WHERE user_id = ?"),
                               {QStringLiteral("小北"), b.id}));
    const struct {
        QString writer;
        qint64 user;  // 0: nobody behind it
        const char* name;
    } cases[] = {
        {AccountRecords::chatAccountOfUser(b.id), b.id, "小北"},
        {AccountRecords::chatAccountOfExpert(b.id), 0, ""},
        {QStringLiteral("admin"), 0, ""},
        {AccountRecords::chatAccountOfUser(987654), 0, ""},
        {QStringLiteral("quenvar%1x").arg(b.id), 0, ""},
        {QStringLiteral("quenvar99999999999999999999"), 0, ""},
    };
    ChatPrivateMessageLog log(service.path());
    int minute = 0;
    for (const auto& c : cases) {
        ChatMessage message;
        message.from = c.writer;
        message.messageBodies = {ChatMessageBody::textBody(QStringLiteral("你好"))};
        message.timestamp = QDateTime(QDate(2026, 12, 14), QTime(8, minute++));
        log.note(AccountRecords::chatAccountOfUser(a.id), message);
    }
    const QVariantList rows = data(get(QStringLiteral("v5/healths/message_list.json"),
                                       {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}, {"page", "1"}}))
                                  .value("question_list")
                                  .toList();
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (const QVariant& entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString writer = row.value("message_user_name").toString();
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const auto& k) { return k.writer == writer; });
        ASSERT_NE(c, std::end(cases)) << writer.toStdString();
        SCOPED_TRACE(writer.toStdString());
        if (!c->user) {
            EXPECT_FALSE(row.contains("user_id"));
            continue;
        }
        EXPECT_EQ(row.value("user_id").toLongLong(), c->user);
        EXPECT_EQ(row.value("account_name").toString(), QString::fromUtf8(c->name));
        EXPECT_EQ(row.value("gender").toInt(), 1);
    }
}
