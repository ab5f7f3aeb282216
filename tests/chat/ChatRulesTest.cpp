#include "chat/rules/ChatCellIdentifier.h"
#include "chat/rules/ChatMessageMenu.h"
#include "chat/rules/ChatRowBuilder.h"
#include "chat/rules/ChatRowEdits.h"
#include "chat/rules/ChatTimeText.h"
#include "chat/rules/SystemMessageIntake.h"

#include <QTimeZone>

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

// The test main pins the zone to Asia/Shanghai.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

ChatMessage textAt(const QDateTime& time, const QString& from = QStringLiteral("bob"))
{
    ChatMessage message;
    message.messageId = QStringLiteral("m") + QString::number(time.toMSecsSinceEpoch());
    message.from = from;
    message.timestamp = time;
    message.messageBodies = {ChatMessageBody::textBody(QStringLiteral("hi"))};
    return message;
}

TEST(ChatTimeTextTest, TextsOnBothClocks)
{
    const QDateTime now = at("2026-12-14 10:00:00");
    struct Case {
        const char* time;
        ChatTimeText::Clock clock;
        const char* text;
    };
    const auto h24 = ChatTimeText::Clock::TwentyFourHour;
    const auto h12 = ChatTimeText::Clock::TwelveHour;
    const Case cases[] = {
        {"2026-12-14 00:00:00", h24, "00:00"},
        {"2026-12-14 09:05:00", h24, "09:05"},
        {"2026-12-14 23:59:00", h24, "23:59"},
        {"2026-12-13 23:30:00", h24, "昨天23:30"},
        {"2026-12-13 00:10:00", h24, "昨天00:10"},
        // 24 to 25 hours before today's midnight is the day before yesterday, not yesterday.
        {"2026-12-12 23:30:00", h24, "2026-12-12"},
        {"2026-12-15 08:00:00", h24, "2026-12-15"},
        // Up to 24 whole hours after today's midnight: tomorrow's first hour shows its time.
        {"2026-12-15 00:30:00", h24, "00:30"},
        {"2026-12-15 00:30:00", h12, "晚上12:30"},
        {"2026-12-15 00:59:59", h24, "00:59"},
        {"2026-12-15 01:00:00", h24, "2026-12-15"},
        {"2026-12-14 21:00:00", h24, "21:00"},
        {"2026-12-14 00:30:00", h12, "凌晨12:30"},
        {"2026-12-14 06:59:00", h12, "凌晨06:59"},
        {"2026-12-14 07:00:00", h12, "上午07:00"},
        {"2026-12-14 11:59:00", h12, "上午11:59"},
        {"2026-12-14 12:00:00", h12, "下午12:00"},
        {"2026-12-14 17:30:00", h12, "下午05:30"},
        {"2026-12-14 18:00:00", h12, "晚上06:00"},
        {"2026-12-14 23:15:00", h12, "晚上11:15"},
        {"2026-12-13 21:40:00", h12, "昨天21:40"},
        {"2025-01-02 08:00:00", h12, "2025-01-02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatTimeText::text(at(c.time), now, c.clock), QString::fromUtf8(c.text)) << c.time;
}

TEST(ChatTimeTextTest, OnDaysTheClockChangesTheHoursElapsedSinceMidnightCount)
{
    ScopedTimeZone berlin("Europe/Berlin");
    const auto h24 = ChatTimeText::Clock::TwentyFourHour;
    const auto h12 = ChatTimeText::Clock::TwelveHour;
    const struct {
        const char* now;
        const char* time;
        ChatTimeText::Clock clock;
        const char* text;
    } cases[] = {
        // 2026-03-29: 02:00 becomes 03:00, so 07:30 is 6.5 hours after midnight.
        {"2026-03-29 12:00:00", "2026-03-29 07:30:00", h12, "凌晨07:30"},
        {"2026-03-29 12:00:00", "2026-03-29 08:00:00", h12, "上午08:00"},
        {"2026-03-29 12:00:00", "2026-03-29 18:30:00", h12, "下午06:30"},
        {"2026-03-29 12:00:00", "2026-03-30 00:30:00", h24, "00:30"},
        {"2026-03-29 12:00:00", "2026-03-30 00:59:00", h12, "晚上12:59"},
        {"2026-03-29 12:00:00", "2026-03-30 01:30:00", h24, "01:30"},
        // 2026-10-25: 03:00 becomes 02:00 again, so 23:30 is 24.5 hours after midnight and
        // tomorrow's 00:30 is 25.5.
        {"2026-10-25 12:00:00", "2026-10-25 06:30:00", h12, "上午06:30"},
        {"2026-10-25 12:00:00", "2026-10-25 23:30:00", h12, "晚上11:30"},
        {"2026-10-25 12:00:00", "2026-10-26 00:30:00", h24, "2026-10-26"},
        {"2026-10-25 12:00:00", "2026-10-24 23:30:00", h24, "昨天23:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatTimeText::text(at(c.time), at(c.now), c.clock), QString::fromUtf8(c.text)) << c.now << " " << c.time;
}

TEST(ChatTimeTextTest, TheClockFollowsTheLocalesTimePattern)
{
    EXPECT_EQ(ChatTimeText::deviceClock(QLocale(QLocale::English, QLocale::UnitedStates)), ChatTimeText::Clock::TwelveHour);
    EXPECT_EQ(ChatTimeText::deviceClock(QLocale(QLocale::German, QLocale::Germany)), ChatTimeText::Clock::TwentyFourHour);
}

class ChatRowBuilderTest : public ::testing::Test
{
protected:
    QDateTime now = at("2026-12-14 10:00:00");
    ChatRowBuilder builder{"alice", ChatTimeText::Clock::TwentyFourHour, [this] { return now; }};

    static QStringList shape(const QList<ChatRow>& rows)
    {
        QStringList out;
        for (const ChatRow& row : rows)
            out.append(row.isTime ? QStringLiteral("T ") + row.timeText : QStringLiteral("M"));
        return out;
    }
};

TEST_F(ChatRowBuilderTest, ATimeRowStandsBeforeMessagesMoreThanAMinuteFromTheLastOne)
{
    const QDateTime t = at("2026-12-14 09:00:00");
    const QList<ChatRow> rows = builder.rows(QList<ChatMessage>{
        textAt(t), textAt(t.addSecs(60)), textAt(t.addSecs(121)),
        // Stored out of order by more than a minute: counts both ways.
        textAt(t.addSecs(30))});
    EXPECT_EQ(shape(rows), (QStringList{"T 09:00", "M", "M", "T 09:02", "M", "T 09:00", "M"}));
}

TEST_F(ChatRowBuilderTest, TheLastTimeRowOutlivesARebuild)
{
    const QDateTime t = at("2026-12-14 09:00:00");
    builder.rows(QList<ChatMessage>{textAt(t)});
    // The list is cleared and built again from a message close to the last time row.
    EXPECT_EQ(shape(builder.rows(textAt(t.addSecs(30)))), QStringList{"M"});
    EXPECT_EQ(shape(builder.rows(textAt(t.addSecs(200)))), (QStringList{"T 09:03", "M"}));
}

TEST_F(ChatRowBuilderTest, AMessageWithoutAShowableBodyKeepsOnlyItsTimeRow)
{
    ChatMessage empty = textAt(at("2026-12-14 09:00:00"));
    empty.messageBodies.clear();
    EXPECT_EQ(shape(builder.rows(empty)), QStringList{"T 09:00"});
}

TEST_F(ChatRowBuilderTest, RowsKnowTheirDirection)
{
    const QList<ChatRow> rows = builder.rows(QList<ChatMessage>{textAt(now, "alice"), textAt(now.addSecs(1), "bob")});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].isSender);
    EXPECT_FALSE(rows[2].isSender);
}

TEST(ChatRowEditsTest, DeletingAMessageTakesItsTimeRowOnlyWhenNoOtherMessageStandsUnderIt)
{
    const ChatRow time = ChatRow::time(QStringLiteral("09:00"));
    ChatRow message;
    message.message.messageId = QStringLiteral("x");
    // T M M T M
    const QList<ChatRow> rows = {time, message, message, time, message};
    struct Case {
        int index;
        QList<int> removed;
    };
    const Case cases[] = {
        {1, {1}},     // another message below
        {2, {2}},     // no time row directly above
        {4, {3, 4}},  // the last row, alone under its time row
        {0, {}},      // a time row
        {5, {}},      // past the end
        {-1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatRowEdits::rowsToDelete(rows, c.index), c.removed) << c.index;
    // A message alone under a time row, with the next time row below it.
    EXPECT_EQ(ChatRowEdits::rowsToDelete(QList<ChatRow>{time, message, time, message}, 1), (QList<int>{0, 1}));
}

TEST(ChatRowEditsTest, MessageRowsAreFoundByIdPastTimeRows)
{
    ChatRow a;
    a.message.messageId = QStringLiteral("a");
    ChatRow b;
    b.message.messageId = QStringLiteral("b");
    const QList<ChatRow> rows = {ChatRow::time(QStringLiteral("b")), a, ChatRow::time(QStringLiteral("x")), b};
    EXPECT_EQ(ChatRowEdits::indexOfMessage(rows, QStringLiteral("b")), 3);
    EXPECT_FALSE(ChatRowEdits::indexOfMessage(rows, QStringLiteral("zz")));
    EXPECT_EQ(ChatRowEdits::messageRowCount(rows), 2);
    EXPECT_EQ(ChatRowEdits::anchorRowAfterPage(30, 0), 29) << "first page: the last row";
    EXPECT_EQ(ChatRowEdits::anchorRowAfterPage(30, 12), 17);
}

TEST(ChatMessageMenuTest, OnlyTextCanBeCopied)
{
    using Kind = ChatMessageBody::Kind;
    EXPECT_EQ(ChatMessageMenu::titles(Kind::Text), (QStringList{"复制", "删除"}));
    for (Kind kind : {Kind::Image, Kind::Voice, Kind::Video, Kind::Location})
        EXPECT_EQ(ChatMessageMenu::titles(kind), QStringList{"删除"}) << int(kind);
}

TEST(ChatCellIdentifierTest, ByDirectionAndKind)
{
    using Kind = ChatMessageBody::Kind;
    struct Case {
        bool sender;
        Kind kind;
        const char* identifier;
    };
    const Case cases[] = {
        {true, Kind::Text, "MessageCellSenderText"},         {false, Kind::Voice, "MessageCellReceiverAudio"},
        {false, Kind::Location, "MessageCellReceiverLocation"}, {true, Kind::Image, "MessageCellSenderImage"},
        {true, Kind::Video, "MessageCellSenderVideo"},        {false, Kind::File, "MessageCellReceiver"},
        {true, Kind::File, "MessageCellSender"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatCellIdentifier::forMessage(c.sender, c.kind), c.identifier);
}

QVariantMap entry(const char* uuid, int flag, const QVariantMap& more = {})
{
    QVariantMap map{{"msg_uuid", uuid}, {"operate_flag", flag}};
    map.insert(more);
    return map;
}

TEST(SystemMessageIntakeTest, SortsIntoRequestsAndNoticesNewestFirstAboveTheOldOnes)
{
    const QVariantMap reply{{"data_num_notice", "2"},
                            {"page", 1},
                            {"notice_list", QVariantList{entry("n1", 0), entry("r1", 2), entry("gone", -1),
                                                         entry("n2", 0), entry("r2", 1)}}};
    const QVariantList cachedNotices{entry("old", 0)};
    const SystemMessageIntake intake = SystemMessageIntake::take(reply, {}, cachedNotices);

    auto uuids = [](const QVariantList& list) {
        QStringList out;
        for (const QVariant& e : list)
            out.append(e.toMap().value("msg_uuid").toString());
        return out;
    };
    EXPECT_EQ(uuids(intake.notices), (QStringList{"n1", "n2", "old"}));
    EXPECT_EQ(uuids(intake.pending), (QStringList{"r1", "r2"}));
    EXPECT_EQ(intake.readUuids, "r2,n2,r1,n1,");
    EXPECT_EQ(intake.unreadNoticeCount, 2);
    EXPECT_EQ(intake.page, 1);
}

TEST(SystemMessageIntakeTest, AnEntryAlreadyListedIsReportedReadAndUpdatedButNotListedTwice)
{
    const QVariantMap reply{{"notice_list", QVariantList{entry("n1", 0), entry("new", 0), entry("r1", 1)}}};
    const SystemMessageIntake intake = SystemMessageIntake::take(
        reply, QVariantList{entry("r1", 1, {{"view_flag", 0}})}, QVariantList{entry("n1", 0, {{"view_flag", 0}}), entry("old", 0)});
    EXPECT_EQ(intake.notices.size(), 3);
    EXPECT_EQ(intake.pending.size(), 1);
    EXPECT_EQ(intake.readUuids, "r1,new,n1,");
    // Read since they were listed: the listed ones no longer carry the unread mark, in their places.
    EXPECT_EQ(intake.notices.at(1).toMap(), entry("n1", 0));
    EXPECT_EQ(intake.notices.at(2).toMap(), entry("old", 0));
    EXPECT_EQ(intake.pending.at(0).toMap(), entry("r1", 1));

    const SystemMessageIntake dropped =
        SystemMessageIntake::take({{"notice_list", QVariantList{entry("x", -1)}}}, {}, {});
    EXPECT_TRUE(dropped.readUuids.isEmpty());
    EXPECT_TRUE(dropped.notices.isEmpty());
}

TEST(SystemMessageIntakeTest, RequestKindsAndAnsweredIds)
{
    struct Case {
        const char* operateType;
        QVariant noticeType;
        int kind;
    };
    const Case cases[] = {
        {"family_request", 9, 0},  {"friend_request", {}, 1}, {"user_request_club", {}, 2},
        {"club_request_user", {}, 3}, {"topic_reply", 4, 4},   {"other", "5", 5},
        {"", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemMessageIntake::requestKind({{"operate_type", c.operateType}, {"notice_type", c.noticeType}}),
                  c.kind)
            << c.operateType;

    QVariantList pending{QVariantMap{{"id", 5}}, QVariantMap{{"id", "17"}}, QVariantMap{{"id", 17}}};
    EXPECT_TRUE(SystemMessageIntake::removeAnswered(pending, 17));
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending.last().toMap().value("id").toInt(), 17) << "only the first match goes";
    EXPECT_FALSE(SystemMessageIntake::removeAnswered(pending, 99));
}

} // namespace
