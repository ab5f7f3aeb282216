#include "DevServerFixture.h"

namespace {

using Fields = QList<QPair<QString, QString>>;

// A numbered list asked for a page far past its end: the answer is that page, empty, or a
// refusal; never a crash, and never the first page again because the row count wrapped around.
struct PagedList
{
    const char* path;
    QByteArray verb;
    Fields fields;
    const char* listKey;  // the list inside the answer's data
};

const PagedList kLists[] = {
    {"v5/healths/topic_detail.json", "GET", {{"topic_id", "9601"}}, "review_list"},
    {"v5/healths/club_list.json", "GET", {{"request_flag", "week"}}, "club_list"},
    {"v5/healths/club_list.json", "GET", {{"request_flag", "top"}}, "club_list"},
    {"v5/healths/expert_list.json", "GET", {{"request_flag", "top"}}, "expert_list"},
    {"v5/healths/club_expert_index.json", "GET", {{"view_id", "9501"}}, "topic_list"},
    {"v5/healths/message_list.json", "GET", {}, "question_list"},
    {"v5/healths/my_notice_list.json", "GET", {}, "notice_list"},
    {"v5/foods_and_sports/select_food_collects.json", "PUT", {}, "collects"},
};

// Pages whose first row lies past 2^31 rows, as 32 bits and as 64 bits count them.
const char* const kFarPages[] = {"107374184", "214748365", "2147483647", "9223372036854775807"};

class PageNumbersTest : public DevServerTest
{
public:
    ApiReply ask(const PagedList& list, const Fields& fields)
    {
        const QString path = QString::fromLatin1(list.path);
        return list.verb == "GET" ? get(path, fields) : post(path, fields, list.verb);
    }
};

} // namespace

TEST_F(PageNumbersTest, APageFarPastTheEndIsEmptyOrRefusedAndTheServerGoesOnAnswering)
{
    const DevServerMember reader = member(QStringLiteral("13800000061"));
    for (const PagedList& list : kLists) {
        const Fields as = Fields{{"terminal_user_session_key", reader.key}, {"user_id", QString::number(reader.id)}} + list.fields;
        const ApiReply first = ask(list, as + Fields{{"page", "1"}});
        ASSERT_TRUE(envelope(first).isSuccess()) << list.path << ": " << first.body().toStdString();
        for (const char* page : kFarPages) {
            SCOPED_TRACE(std::string(list.path) + " page " + page);
            const ApiReply far = ask(list, as + Fields{{"page", QString::fromLatin1(page)}});
            if (!envelope(far).isSuccess()) {
                EXPECT_EQ(far.code(), ApiReply::MalformedRequest) << far.body().toStdString();
                continue;
            }
            EXPECT_TRUE(data(far).value(QString::fromLatin1(list.listKey)).toList().isEmpty()) << far.body().toStdString();
        }
    }
}
