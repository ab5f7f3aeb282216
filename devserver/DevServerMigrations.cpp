// The dev server's schema, step by step.
//
// Adding to the schema (a table, a column, an index, seeded rows): append ONE step at the end of
// kSteps below, e.g.
//     {"chat messages", {"CREATE TABLE chat_messages (id INTEGER PRIMARY KEY, ...)"}},
// and nothing else: no table is ever made or altered at request time. Never change, reorder or
// remove a step that is already in the list: data folders remember (PRAGMA user_version) how many
// steps they have run, and run only the ones after, each once, in order, in one transaction
// together with the new version. A step's statements run after its `before` and before its
// `work`, where it has them. Seeded rows name their columns, so a later step can add columns to
// their table.
#include "DevServerMigrations.h"

#include "CircleRankings.h"
#include "DevServerDatabase.h"
#include "SeedContent.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

struct Step
{
    const char* what;
    std::vector<const char*> statements;
    // Changes that plain SQL cannot state; true when done.
    bool (*work)(DevServerDatabase& database) = nullptr;
    // What the statements are about to drop, read first for the work; true when done.
    bool (*before)(DevServerDatabase& database) = nullptr;
};

bool hasColumn(DevServerDatabase& database, const char* table, const char* column)
{
    return !database
                .row(QStringLiteral("SELECT 1 AS found FROM pragma_table_info(?) WHERE name = ?"),
                     {QString::fromLatin1(table), QString::fromLatin1(column)})
                .isEmpty();
}

// Folders made before the steps were counted hold any of these columns, added when a route
// first needed them, or none.
bool addColumnsOfFirstUse(DevServerDatabase& database)
{
    const char* const columns[][3] = {
        {"sms_codes", "wrong_tries", "INTEGER NOT NULL DEFAULT 0"},
        {"community_topics", "updated_at", "TEXT NOT NULL DEFAULT ''"},
        {"community_topics", "hot", "INTEGER NOT NULL DEFAULT 0"},
        {"community_topics", "essence", "INTEGER NOT NULL DEFAULT 0"},
        {"community_topics", "top", "INTEGER NOT NULL DEFAULT 0"},
        {"community_topics", "topic_type", "INTEGER NOT NULL DEFAULT 0"},
        {"community_topics", "measurement_id", "TEXT NOT NULL DEFAULT ''"},
        {"community_applications", "content", "TEXT NOT NULL DEFAULT ''"},
        {"community_applications", "name", "TEXT NOT NULL DEFAULT ''"},
        {"community_applications", "tel", "TEXT NOT NULL DEFAULT ''"},
        {"community_applications", "club_name", "TEXT NOT NULL DEFAULT ''"},
    };
    for (const auto& column : columns) {
        if (hasColumn(database, column[0], column[1]))
            continue;
        // Table and column names come from the list above, never from outside.
        if (!database.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(QLatin1String(column[0]), QLatin1String(column[1]), QLatin1String(column[2]))))
            return false;
    }
    // Posts from before the column were last changed when they were made.
    return database.execute(QStringLiteral("UPDATE community_topics SET updated_at = created_at WHERE updated_at = ''"));
}

// A failed password check notes the phone's token it came with; added before the step's indexes
// name the column, and only where it is missing, so a step run again over its own schema holds.
bool addFailureDeviceColumn(DevServerDatabase& database)
{
    return hasColumn(database, "sign_in_failures", "device_id")
           || database.execute(QStringLiteral("ALTER TABLE sign_in_failures ADD COLUMN device_id INTEGER NOT NULL DEFAULT 0"));
}

// Feedback written in the chat keeps its writer's chat account, its message and the keeper's
// answer; added only where missing, so a step run again over its own schema holds.
bool addFeedbackChatColumns(DevServerDatabase& database)
{
    for (const char* column : {"chat_account", "chat_message_id", "answer", "answered_at"}) {
        if (hasColumn(database, "feedbacks", column))
            continue;
        // The column names come from the list above, never from outside.
        if (!database.execute(QStringLiteral("ALTER TABLE feedbacks ADD COLUMN %1 TEXT NOT NULL DEFAULT ''")
                                  .arg(QLatin1String(column))))
            return false;
    }
    return true;
}

// Whether each post's circle shows it to everyone, for the lists that walk those posts in their
// own order; added before the step's indexes name it, and only where it is missing.
bool addPublicCircleColumn(DevServerDatabase& database)
{
    return hasColumn(database, "community_topics", "in_public_circle")
           || database.execute(QStringLiteral("ALTER TABLE community_topics ADD COLUMN in_public_circle INTEGER NOT NULL DEFAULT 1"));
}

bool addCircleMemberCountColumn(DevServerDatabase& database)
{
    return hasColumn(database, "community_clubs", "member_count")
           || database.execute(QStringLiteral("ALTER TABLE community_clubs ADD COLUMN member_count INTEGER NOT NULL DEFAULT 0"));
}

bool addCirclePostCountColumns(DevServerDatabase& database)
{
    for (const char* column : {"post_count", "week_posts"}) {
        if (hasColumn(database, "community_clubs", column))
            continue;
        // The column names come from the list above, never from outside.
        if (!database.execute(QStringLiteral("ALTER TABLE community_clubs ADD COLUMN %1 INTEGER NOT NULL DEFAULT 0")
                                  .arg(QLatin1String(column))))
            return false;
    }
    return true;
}

// Adds each column its table lacks; the names come from the callers' lists, never from outside.
bool addMissingColumns(DevServerDatabase& database, std::initializer_list<std::array<const char*, 3>> columns)
{
    for (const auto& [table, column, form] : columns) {
        if (hasColumn(database, table, column))
            continue;
        if (!database.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(QLatin1String(table), QLatin1String(column), QLatin1String(form))))
            return false;
    }
    return true;
}

bool addResetCodeRoadColumns(DevServerDatabase& database)
{
    return addMissingColumns(database, {{"sms_sends", "client", "TEXT NOT NULL DEFAULT ''"},
                                        {"sms_sends", "device_id", "INTEGER NOT NULL DEFAULT 0"},
                                        {"sms_wrong_tries", "client", "TEXT NOT NULL DEFAULT ''"},
                                        {"sms_wrong_tries", "device_id", "INTEGER NOT NULL DEFAULT 0"}});
}

bool addStoredFileOwnerColumns(DevServerDatabase& database)
{
    return addMissingColumns(database, {{"files", "owner_id", "INTEGER NOT NULL DEFAULT 0"},
                                        {"upload_tokens", "uses_left", "INTEGER NOT NULL DEFAULT 9"}});
}

bool countCircleWeekPosts(DevServerDatabase& database)
{
    return CircleRankings(database).countWeekAnew(QDate::currentDate());
}

// The rows that name a circle or a post by its id, in the schema of any step: where the id of
// one that was deleted can still be read.
struct IdsNamedByRows
{
    const char* table;
    std::vector<std::pair<const char*, const char*>> namedIn;  // table, column
};

const std::vector<IdsNamedByRows>& idsNamedByRows()
{
    static const std::vector<IdsNamedByRows> kNamed = {
        {"community_topics",
         {{"community_topic_reviews", "topic_id"}, {"community_topic_pictures", "topic_id"},
          {"community_topic_likes", "topic_id"}, {"community_topic_collects", "topic_id"},
          {"community_notices", "topic_id"}}},
        {"community_clubs",
         {{"community_topics", "club_id"}, {"community_club_members", "club_id"}, {"circle_member_purviews", "club_id"},
          {"circle_join_requests", "club_id"}, {"circle_invitations", "club_id"}, {"circle_former_members", "club_id"},
          {"circle_profiles", "club_id"}, {"admin_member_groups", "club_id"}, {"admin_circles", "club_id"},
          {"expert_profiles", "club_id"}, {"relation_requests", "club_id"}}},
    };
    return kNamed;
}

qint64 highestIdNamed(DevServerDatabase& database, const IdsNamedByRows& ids)
{
    qint64 highest = 0;
    for (const auto& [table, column] : ids.namedIn) {
        if (!hasColumn(database, table, column))
            continue;
        // Names come from the list above, never from outside.
        highest = std::max(highest, database.row(QStringLiteral("SELECT MAX(%1) AS id FROM %2")
                                                     .arg(QLatin1String(column), QLatin1String(table)))
                                        .value(QStringLiteral("id"))
                                        .toLongLong());
    }
    return highest;
}

const QString kNamedBeforeCleanup = QStringLiteral("ids_named_before_cleanup");

// The ids rows name before the step that drops what deleted circles and posts left: those rows
// are the only record of the ids the deleted ones had.
bool noteIdsNamedBeforeCleanup(DevServerDatabase& database)
{
    if (!database.execute(QStringLiteral("CREATE TEMP TABLE %1 (name TEXT PRIMARY KEY, id INTEGER NOT NULL)").arg(kNamedBeforeCleanup)))
        return false;
    for (const IdsNamedByRows& ids : idsNamedByRows()) {
        if (!database.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(kNamedBeforeCleanup),
                              {QString::fromLatin1(ids.table), highestIdNamed(database, ids)}))
            return false;
    }
    return true;
}

// The sequences of circles and posts past every id a row names, or named before the cleanup, so
// that a new one never takes the id of one deleted.
bool sequencesPastNamedIds(DevServerDatabase& database)
{
    const bool noted =
        !database.row(QStringLiteral("SELECT 1 AS found FROM sqlite_temp_master WHERE name = ?"), {kNamedBeforeCleanup}).isEmpty();
    for (const IdsNamedByRows& ids : idsNamedByRows()) {
        const QString table = QString::fromLatin1(ids.table);
        qint64 highest = highestIdNamed(database, ids);
        if (noted)
            highest = std::max(highest, database.row(QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(kNamedBeforeCleanup), {table})
                                            .value(QStringLiteral("id"))
                                            .toLongLong());
        const QVariantMap sequence = database.row(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
        const bool set = sequence.isEmpty()
                             ? highest == 0
                                   || database.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                                                       {table, highest})
                             : database.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"),
                                                {highest, table});
        if (!set)
            return false;
    }
    return !noted || database.execute(QStringLiteral("DROP TABLE temp.%1").arg(kNamedBeforeCleanup));
}

// Tables whose "id INTEGER PRIMARY KEY" handed out the highest id again after its row was
// deleted: rebuilt with AUTOINCREMENT, rows and indexes kept, the sequence starting past the
// highest id in use or named by a row (as read before the step dropped the rows of deleted
// circles and posts). Columns later steps add come along, as the table's own text holds them.
bool neverHandOutIdsAgain(DevServerDatabase& database)
{
    for (const char* table : {"community_clubs", "community_topics", "feedbacks"}) {
        const QString name = QString::fromLatin1(table);
        QString definition = database.row(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                          {name})
                                 .value(QStringLiteral("sql"))
                                 .toString();
        const QString plainKey = QStringLiteral("id INTEGER PRIMARY KEY,");
        if (definition.contains(QStringLiteral("AUTOINCREMENT")) || !definition.contains(plainKey))
            continue;
        definition.replace(definition.indexOf(plainKey), plainKey.size(), QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT,"));
        QStringList indexes;
        for (const QVariantMap& row : database.rows(
                 QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {name}))
            indexes << row.value(QStringLiteral("sql")).toString();
        // Names come from the list above, never from outside.
        const QString before = name + QStringLiteral("_before_autoincrement");
        if (!database.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(name, before))
            || !database.execute(definition)
            || !database.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(name, before))
            || !database.execute(QStringLiteral("DROP TABLE %1").arg(before)))
            return false;
        for (const QString& index : indexes)
            if (!database.execute(index))
                return false;
    }
    return sequencesPastNamedIds(database);
}

// Picture addresses of this server ("http://127.0.0.1:<port>/files/<key>") as the keys they
// name: the port changes from run to run, the address is built when a reply is made.
#define QUENVAR_OWN_ADDRESS_TO_KEY(table, column)                                                                     \
    "UPDATE " table " SET " column " = substr(" column ", instr(" column ", '/files/') + 7)"                       \
    " WHERE " column " GLOB 'http://127.0.0.1:[0-9]*/files/?*'"                                                      \
    " AND substr(" column ", 18, instr(" column ", '/files/') - 18) NOT GLOB '*[^0-9]*'"

// Counts the post `row` ("NEW" or "OLD") in its circle's day, one more ("+") or one less ("-");
// a day's count that reaches nothing goes.
#define QUENVAR_COUNT_POST_DAY(row, sign)                                                                         \
    "INSERT INTO circle_post_days (club_id, day, posts) VALUES (" row ".club_id, substr(" row ".created_at, 1, 10),"  \
    " " sign "1) ON CONFLICT (club_id, day) DO UPDATE SET posts = posts " sign " 1;"                                  \
    " DELETE FROM circle_post_days WHERE club_id = " row ".club_id AND day = substr(" row ".created_at, 1, 10)"       \
    " AND posts <= 0;"

// Counts the post `row` ("NEW" or "OLD") in its circle's posts, one more ("+") or one less ("-"),
// and in its posts of the week where its day is in the week the database keeps.
#define QUENVAR_COUNT_CIRCLE_POST(row, sign)                                                                      \
    "UPDATE community_clubs SET post_count = post_count " sign " 1, week_posts = week_posts " sign                  \
    " IFNULL(substr(" row ".created_at, 1, 10) >= (SELECT first_day FROM circle_week), 0) WHERE id = " row ".club_id;"

// Whether the circle `club` shows its posts to everyone: its mode (as CircleModes reads it) is
// not "not public".
#define QUENVAR_SHOWN_TO_ALL(club)                                                                                  \
    "(COALESCE((SELECT purview FROM circle_profiles WHERE club_id = " club "),"                                     \
    " (SELECT purview FROM admin_circles WHERE club_id = " club "), 1) <> 4)"

// Sets what the posts of circle `club` keep of its mode, where it changed.
#define QUENVAR_KEEP_SHOWN_IN_CIRCLE(club)                                                                          \
    "UPDATE community_topics SET in_public_circle = " QUENVAR_SHOWN_TO_ALL(club) " WHERE club_id = " club           \
    " AND in_public_circle IS NOT " QUENVAR_SHOWN_TO_ALL(club) ";"

const std::vector<Step>& steps()
{
    static const std::vector<Step> kSteps = {
        {"the tables of the servers before versions",
         {
             // Accounts and the family members kept under them ("owner_id"). A member has no
             // login until it becomes an account of its own.
             "CREATE TABLE IF NOT EXISTS users ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT, login TEXT UNIQUE, password_hash TEXT, qq_openid TEXT UNIQUE,"
             " owner_id INTEGER REFERENCES users(id) ON DELETE CASCADE, role_type INTEGER NOT NULL DEFAULT 0,"
             " remark TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL)",
             // "avatar": the stored file's key, or an address elsewhere.
             "CREATE TABLE IF NOT EXISTS profiles ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,"
             " account_name TEXT NOT NULL DEFAULT '', nick_name TEXT NOT NULL DEFAULT '', gender TEXT NOT NULL DEFAULT '0',"
             " height TEXT NOT NULL DEFAULT '0', birthday TEXT NOT NULL DEFAULT '', waistline TEXT NOT NULL DEFAULT '0',"
             " hip TEXT NOT NULL DEFAULT '0', avatar TEXT NOT NULL DEFAULT '', weight_goal TEXT NOT NULL DEFAULT '0',"
             " weight_goal_date TEXT NOT NULL DEFAULT '', current_goal_weight TEXT NOT NULL DEFAULT '0',"
             " sign TEXT NOT NULL DEFAULT '', category_type TEXT NOT NULL DEFAULT '0')",
             // Session keys are kept as hashes; a replaced key stays known so its holder learns why.
             "CREATE TABLE IF NOT EXISTS sessions ("
             " key_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " current INTEGER NOT NULL, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS sms_codes ("
             " login TEXT NOT NULL, send_type TEXT NOT NULL, code TEXT NOT NULL, created_at INTEGER NOT NULL,"
             " PRIMARY KEY (login, send_type))",
             // When each reset code was sent, to bound how many a number gets.
             "CREATE TABLE IF NOT EXISTS sms_sends (login TEXT NOT NULL, sent_at INTEGER NOT NULL)",
             "CREATE INDEX IF NOT EXISTS sms_sends_by_login ON sms_sends (login, sent_at)",
             "CREATE TABLE IF NOT EXISTS devices ("
             " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, mac TEXT NOT NULL, scale_type INTEGER NOT NULL,"
             " actual_scale_type INTEGER NOT NULL, demo TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL,"
             " PRIMARY KEY (user_id, mac))",
             // One uploaded measurement: its owner, the account that uploaded it, the client's
             // "uuid" (a retried upload names the same measurement again) and the entry as sent.
             "CREATE TABLE IF NOT EXISTS measurements ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, account_id INTEGER NOT NULL,"
             " uuid TEXT UNIQUE, local_updated_at TEXT NOT NULL, entry TEXT NOT NULL)",
             "CREATE INDEX IF NOT EXISTS measurements_by_user ON measurements (user_id, local_updated_at)",
             // Each user's newest body fat, which the upload reply ranks against.
             "CREATE TABLE IF NOT EXISTS rankings (user_id INTEGER PRIMARY KEY, bodyfat REAL NOT NULL)",
             "CREATE INDEX IF NOT EXISTS rankings_by_bodyfat ON rankings (bodyfat)",
             "CREATE TABLE IF NOT EXISTS upload_tokens ("
             " token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL, expires_at INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS files ("
             " key TEXT PRIMARY KEY, content_type TEXT NOT NULL, size INTEGER NOT NULL, created_at TEXT NOT NULL)",
             // Family and friends between accounts, one row per direction: what `user_id` calls
             // `other_id` and the remark he keeps for him.
             "CREATE TABLE IF NOT EXISTS relations (user_id INTEGER NOT NULL, other_id INTEGER NOT NULL,"
             " group_flag INTEGER NOT NULL, remark TEXT NOT NULL DEFAULT '', PRIMARY KEY (user_id, other_id))",
             // What `user_id` opens to `other_id`, one row per permission flag.
             "CREATE TABLE IF NOT EXISTS purviews (user_id INTEGER NOT NULL, other_id INTEGER NOT NULL, flag TEXT NOT NULL,"
             " value INTEGER NOT NULL, PRIMARY KEY (user_id, other_id, flag))",
             // Mood-diary entries: whose they are, the account that uploaded them and the entry's fields.
             "CREATE TABLE IF NOT EXISTS diaries (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL,"
             " account_id INTEGER NOT NULL, measurement_id TEXT NOT NULL, mood_type TEXT NOT NULL, weather_type TEXT NOT NULL,"
             " content TEXT NOT NULL, local_created_at TEXT NOT NULL)",
             "CREATE INDEX IF NOT EXISTS diaries_by_user ON diaries (user_id, local_created_at)",
             // Relation requests: the flags are what the sender opens to the receiver; status 0
             // pending, 1 agreed, 2 refused.
             "CREATE TABLE IF NOT EXISTS relation_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, from_id INTEGER NOT NULL,"
             " to_id INTEGER NOT NULL, group_flag INTEGER NOT NULL, flags TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0,"
             " created_at TEXT NOT NULL)",
             // The diet and sports diary: a record per account and day, its entries of eight kinds
             // (0 to 5 meals, 6 and 7 exercise; "item_id" 0 for one typed in by hand) and the
             // account's own manual foods and sports, one per name.
             "CREATE TABLE IF NOT EXISTS diet_days (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, day TEXT NOT NULL, UNIQUE (account_id, day))",
             "CREATE TABLE IF NOT EXISTS diet_entries (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " day_id INTEGER NOT NULL REFERENCES diet_days(id) ON DELETE CASCADE, kind INTEGER NOT NULL,"
             " item_id INTEGER NOT NULL DEFAULT 0, name TEXT NOT NULL, calorie TEXT NOT NULL, intake_value TEXT,"
             " demo TEXT, duration_value TEXT)",
             "CREATE TABLE IF NOT EXISTS diet_manual_records (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, sport INTEGER NOT NULL,"
             " name TEXT NOT NULL, calorie TEXT NOT NULL, UNIQUE (account_id, sport, name))",
             // 21-day plans: state 0 running, 1 finished, 2 cancelled; day 1 is the day after creation.
             "CREATE TABLE IF NOT EXISTS plans (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL,"
             " plan_name TEXT NOT NULL, profession TEXT NOT NULL, start_date TEXT NOT NULL, intent_weight REAL NOT NULL,"
             " state INTEGER NOT NULL DEFAULT 0)",
             // A plan's days, 1 to 21, with the day's base measurement and its planned and recorded energy.
             "CREATE TABLE IF NOT EXISTS plan_days (plan_id INTEGER NOT NULL, position INTEGER NOT NULL,"
             " measurement_id INTEGER NOT NULL, weight REAL NOT NULL, bodyfat REAL NOT NULL,"
             " expect_intake INTEGER NOT NULL, expect_consume INTEGER NOT NULL, actual_intake INTEGER NOT NULL DEFAULT 0,"
             " actual_consume INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (plan_id, position))",
             // Foods, dishes and sports sent to the library's review: kind "food", "menu" or
             // "sport", the manual record they came from, what was sent (JSON) and the review
             // status (1 under review).
             "CREATE TABLE IF NOT EXISTS library_submissions (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER NOT NULL, kind TEXT NOT NULL, history_id INTEGER NOT NULL, entry TEXT NOT NULL,"
             " check_status INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL)",
             // The library items an account collected.
             "CREATE TABLE IF NOT EXISTS library_collects (account_id INTEGER NOT NULL, kind TEXT NOT NULL,"
             " item_id INTEGER NOT NULL, collected_at INTEGER NOT NULL, PRIMARY KEY (account_id, kind, item_id))",
             // The community: circles (column circles are the boards of the column community),
             // who is in which, health experts and who follows them, posts, and the partner
             // applications (request_type 0 a health expert, 1 an institution). "avatar": a
             // stored file's key, or an address elsewhere.
             "CREATE TABLE IF NOT EXISTS community_clubs (id INTEGER PRIMARY KEY, name TEXT NOT NULL, club_type INTEGER NOT NULL,"
             " description TEXT NOT NULL, avatar TEXT NOT NULL DEFAULT '', is_column INTEGER NOT NULL DEFAULT 0)",
             "CREATE TABLE IF NOT EXISTS community_club_members (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " PRIMARY KEY (club_id, user_id))",
             "CREATE TABLE IF NOT EXISTS community_experts (id INTEGER PRIMARY KEY, name TEXT NOT NULL, star_rating REAL NOT NULL,"
             " avatar TEXT NOT NULL DEFAULT '')",
             "CREATE TABLE IF NOT EXISTS community_expert_follows (expert_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " PRIMARY KEY (expert_id, user_id))",
             "CREATE TABLE IF NOT EXISTS community_topics (id INTEGER PRIMARY KEY, club_id INTEGER NOT NULL,"
             " author_id INTEGER NOT NULL, author_name TEXT NOT NULL, content TEXT NOT NULL, like_count INTEGER NOT NULL,"
             " collect_count INTEGER NOT NULL, review_count INTEGER NOT NULL, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS community_applications (user_id INTEGER NOT NULL, request_type INTEGER NOT NULL,"
             " status INTEGER NOT NULL, PRIMARY KEY (user_id, request_type))",
             // A post's pictures and its reviews in threads (a comment and the replies to it) with
             // theirs ("address": a stored file's key, or an address elsewhere), and who liked
             // and who collected it.
             "CREATE TABLE IF NOT EXISTS community_topic_pictures (topic_id INTEGER NOT NULL, position INTEGER NOT NULL,"
             " address TEXT NOT NULL, PRIMARY KEY (topic_id, position))",
             "CREATE TABLE IF NOT EXISTS community_topic_reviews (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " topic_id INTEGER NOT NULL, re_id INTEGER NOT NULL, re_id_second INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " content TEXT NOT NULL, topic_to INTEGER NOT NULL, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS community_review_pictures (review_id INTEGER NOT NULL, position INTEGER NOT NULL,"
             " address TEXT NOT NULL, PRIMARY KEY (review_id, position))",
             "CREATE TABLE IF NOT EXISTS community_topic_likes (topic_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " liked_at TEXT NOT NULL, PRIMARY KEY (topic_id, user_id))",
             "CREATE TABLE IF NOT EXISTS community_topic_collects (topic_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " collected_at TEXT NOT NULL, PRIMARY KEY (topic_id, user_id))",
             // Each seeded circle's joining mode and the parts of its page the shared circle
             // table does not hold (purview: 1 anyone joins, 2 by request, 3 nobody, 4 not public).
             "CREATE TABLE IF NOT EXISTS circle_profiles (club_id INTEGER PRIMARY KEY, club_code TEXT NOT NULL,"
             " purview INTEGER NOT NULL, back_images TEXT NOT NULL DEFAULT '', premise_content TEXT NOT NULL DEFAULT '',"
             " contact TEXT NOT NULL DEFAULT '', tel TEXT NOT NULL DEFAULT '', address TEXT NOT NULL DEFAULT '')",
             // Requests to join a circle that admits by request, waiting for its manager.
             "CREATE TABLE IF NOT EXISTS circle_join_requests (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " PRIMARY KEY (club_id, user_id))",
             // What a member opened to an institution circle when he joined: the permission flags and values.
             "CREATE TABLE IF NOT EXISTS circle_member_purviews (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " flag TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (club_id, user_id, flag))",
             // The circles users made (name, slogan and head image are in community_clubs), with
             // who manages each and its joining mode, and the managers' member groups.
             "CREATE TABLE IF NOT EXISTS admin_circles (club_id INTEGER PRIMARY KEY,"
             " manager_id INTEGER NOT NULL, purview INTEGER NOT NULL, back_images TEXT NOT NULL,"
             " with_head_image INTEGER NOT NULL, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS admin_member_groups (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " club_id INTEGER NOT NULL, name TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS admin_member_group_users (group_id INTEGER NOT NULL,"
             " user_id INTEGER NOT NULL, PRIMARY KEY (group_id, user_id))",
             // What an expert's profile shows beyond the community's row of him, and his reviews.
             "CREATE TABLE IF NOT EXISTS expert_profiles (expert_id INTEGER PRIMARY KEY, category_id INTEGER NOT NULL,"
             " club_id INTEGER NOT NULL, certificate TEXT NOT NULL, experience TEXT NOT NULL, recommend REAL NOT NULL,"
             " attitude REAL NOT NULL, professional REAL NOT NULL, week_score INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS expert_reviews (id INTEGER PRIMARY KEY AUTOINCREMENT, expert_id INTEGER NOT NULL,"
             " reviewer TEXT NOT NULL, star_ratings REAL NOT NULL, content TEXT NOT NULL)",
             // The system messages an account has been shown (reported read), by their uuid.
             "CREATE TABLE IF NOT EXISTS notice_reads (user_id INTEGER NOT NULL, msg_uuid TEXT NOT NULL,"
             " PRIMARY KEY (user_id, msg_uuid))",
             // The newest private message of each partner to an account, as the personal-message list shows it.
             "CREATE TABLE IF NOT EXISTS private_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, to_id INTEGER NOT NULL,"
             " from_name TEXT NOT NULL, last_text TEXT NOT NULL, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS feedbacks (id INTEGER PRIMARY KEY, user_id INTEGER, content TEXT NOT NULL,"
             " created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS qq_syncs (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, openid TEXT NOT NULL,"
             " oauth_consumer_key TEXT NOT NULL, created_at TEXT NOT NULL)",
         }},
        {"the columns routes added at their first use", {}, addColumnsOfFirstUse},
        {"the server's own community",
         {
             "INSERT OR IGNORE INTO community_clubs (id, name, club_type, description, avatar, is_column) VALUES"
             " (9001, '晨跑俱乐部', 0, '每天早上一起跑五公里', '', 0),"
             " (9002, '健康管理中心', 1, '专业的体重管理机构', '', 0),"
             " (9101, '体脂秤玩家', 0, '交流体脂秤的使用心得', '', 1), (9102, '减脂食谱', 0, '分享低脂又好吃的食谱', '', 1),"
             " (9201, '瑜伽晨练', 0, '每周三次，一起拉伸', '', 0), (9202, '营养学院', 1, '营养师带你吃得明白', '', 0),"
             " (9203, '闭门训练营', 0, '只收老队员', '', 0), (9204, '私享会', 0, '成员之间的小圈子', '', 0)",
             "INSERT OR IGNORE INTO circle_profiles (club_id, club_code, purview, back_images, premise_content, contact,"
             " tel, address) VALUES (9001, 'C9001', 1, '', '', '', '', ''),"
             " (9002, 'J9002', 2, '', '加入前请确认愿意向中心开放你的测量数据。', '张老师', '010-62345678', '北京市海淀区'),"
             " (9201, 'C9201', 2, '', '', '', '', ''),"
             " (9202, 'J9202', 1, '', '加入即可收到营养师的每周建议。', '刘老师', '021-51234567', '上海市徐汇区'),"
             " (9203, 'C9203', 3, '', '', '', '', ''), (9204, 'C9204', 4, '', '', '', '', '')",
             "INSERT OR IGNORE INTO community_experts (id, name, star_rating, avatar) VALUES (9501, '王营养师', 8.5, ''),"
             " (9502, '李教练', 7.0, ''), (9503, '赵管理师', 9.0, ''), (9504, '孙老师', 6.5, ''), (9505, '周教练', 8.0, ''),"
             " (9506, '吴营养师', 5.5, '')",
             "INSERT OR IGNORE INTO expert_profiles (expert_id, category_id, club_id, certificate, experience, recommend,"
             " attitude, professional, week_score) VALUES"
             " (9501, 1, 9002, '高级公共营养师', '十年体重管理经验', 9, 8, 9, 88),"
             " (9502, 2, 9002, '国家级健身教练', '擅长减脂训练', 7, 9, 8, 95),"
             " (9503, 3, 9002, '健康管理师二级', '慢病人群饮食调理', 8, 8, 8, 70),"
             " (9504, 4, 9002, '瑜伽联盟认证', '八年瑜伽教学', 6, 7, 6, 60),"
             " (9505, 2, 9001, '体能教练', '马拉松训练', 8, 7, 7, 80),"
             " (9506, 1, 9001, '营养师', '孕期营养', 5, 6, 5, 50)",
             "INSERT INTO expert_reviews (expert_id, reviewer, star_ratings, content)"
             " SELECT * FROM (VALUES (9501, '小林', 10, '食谱很实用，一个月瘦了三公斤'), (9501, '阿杰', 8, '回复很及时'),"
             " (9502, '跑步的猫', 9, '训练计划循序渐进')) WHERE NOT EXISTS (SELECT 1 FROM expert_reviews)",
             "INSERT OR IGNORE INTO community_topics (id, club_id, author_id, author_name, content, like_count,"
             " collect_count, review_count, created_at, updated_at) VALUES"
             " (9601, 9001, 9501, '王营养师', '早餐吃好，一天不饿', 128, 40, 12, '2026-12-01 08:00:00', '2026-12-01 08:00:00'),"
             " (9602, 9001, 9502, '李教练', '跑前热身十分钟', 96, 22, 8, '2026-12-02 07:30:00', '2026-12-02 07:30:00'),"
             " (9603, 9002, 9501, '王营养师', '晚饭七分饱', 12, 3, 1, '2026-12-03 19:00:00', '2026-12-03 19:00:00')",
         }},
        {"picture keys instead of addresses with a port",
         {
             QUENVAR_OWN_ADDRESS_TO_KEY("profiles", "avatar"),
             QUENVAR_OWN_ADDRESS_TO_KEY("community_clubs", "avatar"),
             QUENVAR_OWN_ADDRESS_TO_KEY("community_topic_pictures", "address"),
             QUENVAR_OWN_ADDRESS_TO_KEY("community_review_pictures", "address"),
         }},
        // Failed password sign-ins, by the login tried and the client that tried it.
        {"failed sign-ins",
         {
             "CREATE TABLE sign_in_failures (login TEXT NOT NULL, client TEXT NOT NULL, failed_at INTEGER NOT NULL)",
             "CREATE INDEX sign_in_failures_by_login ON sign_in_failures (login, failed_at)",
             "CREATE INDEX sign_in_failures_by_client ON sign_in_failures (client, failed_at)",
         }},
        // The reviewer's reason for a refused library submission; the community notices an
        // account received (a reminder of a post: kind "remind"), shown in its system-message
        // list, "from_id" the account that sent it; and the marks on the seeded posts.
        {"review reasons, community notices and the seeded posts' marks",
         {
             "ALTER TABLE library_submissions ADD COLUMN check_demo TEXT NOT NULL DEFAULT ''",
             "CREATE TABLE community_notices (id INTEGER PRIMARY KEY AUTOINCREMENT, to_id INTEGER NOT NULL,"
             " from_id INTEGER NOT NULL, kind TEXT NOT NULL, topic_id INTEGER NOT NULL DEFAULT 0, content TEXT NOT NULL,"
             " created_at TEXT NOT NULL)",
             "CREATE INDEX community_notices_by_receiver ON community_notices (to_id, id)",
         },
         SeedContent::seedTopicMarks},
        // Invitations into a circle a user made (status 0 waiting, 1 agreed, 2 refused), and who
        // was removed from one by its maker (the maker may invite him again). A circle made
        // before its page row was written gets one: its code and background.
        {"invitations into users' circles",
         {
             "CREATE TABLE circle_invitations (id INTEGER PRIMARY KEY AUTOINCREMENT, club_id INTEGER NOT NULL,"
             " from_id INTEGER NOT NULL, to_id INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
             "CREATE TABLE circle_former_members (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
             " PRIMARY KEY (club_id, user_id))",
             "INSERT OR IGNORE INTO circle_profiles (club_id, club_code, purview, back_images)"
             " SELECT club_id, 'C' || club_id, purview, back_images FROM admin_circles",
         }},
        // Deleted rows took nothing of theirs along and their ids came back with the next new
        // row: what hangs on a circle, post or family member that is gone is dropped, and circles, posts and
        // feedbacks keep their ids for ever. An application to join a circle becomes a request
        // to its maker ("club_id" names the circle; 0 for a family or friend request), answered
        // from his system messages; a seeded circle's has nobody to answer it ("to_id" 0).
        {"ids never handed out again, nothing left of deleted rows, applications to circles' makers",
         {
             "DELETE FROM community_review_pictures WHERE review_id NOT IN (SELECT id FROM community_topic_reviews)"
             " OR review_id IN (SELECT id FROM community_topic_reviews WHERE topic_id NOT IN (SELECT id FROM community_topics))",
             "DELETE FROM community_topic_reviews WHERE topic_id NOT IN (SELECT id FROM community_topics)",
             "DELETE FROM community_topic_pictures WHERE topic_id NOT IN (SELECT id FROM community_topics)",
             "DELETE FROM community_topic_likes WHERE topic_id NOT IN (SELECT id FROM community_topics)",
             "DELETE FROM community_topic_collects WHERE topic_id NOT IN (SELECT id FROM community_topics)",
             "DELETE FROM community_notices WHERE topic_id <> 0 AND topic_id NOT IN (SELECT id FROM community_topics)",
             "DELETE FROM community_club_members WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM circle_member_purviews WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM circle_join_requests WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM circle_invitations WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM circle_former_members WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM circle_profiles WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM admin_member_group_users WHERE group_id IN"
             " (SELECT id FROM admin_member_groups WHERE club_id NOT IN (SELECT id FROM community_clubs))",
             "DELETE FROM admin_member_groups WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM admin_circles WHERE club_id NOT IN (SELECT id FROM community_clubs)",
             "DELETE FROM community_club_members WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM circle_member_purviews WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM rankings WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM measurements WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM diaries WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM plan_days WHERE plan_id IN (SELECT id FROM plans WHERE user_id NOT IN (SELECT id FROM users))",
             "DELETE FROM plans WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM circle_former_members WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM admin_member_group_users WHERE user_id NOT IN (SELECT id FROM users)",
             "DELETE FROM relation_requests WHERE from_id NOT IN (SELECT id FROM users) OR to_id NOT IN (SELECT id FROM users)",
             "DELETE FROM circle_invitations WHERE to_id NOT IN (SELECT id FROM users)",
             "DELETE FROM relations WHERE user_id NOT IN (SELECT id FROM users) OR other_id NOT IN (SELECT id FROM users)",
             "DELETE FROM purviews WHERE user_id NOT IN (SELECT id FROM users) OR other_id NOT IN (SELECT id FROM users)",
             "ALTER TABLE relation_requests ADD COLUMN club_id INTEGER NOT NULL DEFAULT 0",
             "INSERT INTO relation_requests (from_id, to_id, group_flag, flags, status, created_at, club_id)"
             " SELECT r.user_id, COALESCE(a.manager_id, 0), 0, '{}', 0, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'),"
             " r.club_id FROM circle_join_requests r LEFT JOIN admin_circles a ON a.club_id = r.club_id",
             "DROP TABLE circle_join_requests",
             "CREATE INDEX relation_requests_by_circle ON relation_requests (club_id, from_id, status)",
         },
         neverHandOutIdsAgain,
         // Added after folders had run this step: for those that had not, the ids of deleted
         // circles and posts that only the dropped rows named are kept from coming back. The
         // schema the step makes is the same.
         noteIdsNamedBeforeCleanup},
        // A page of posts is found newest activity first, and reads its reviews and likers by post.
        {"a page of posts found by its order and its reviews and likers by post",
         {
             "CREATE INDEX community_topics_by_activity ON community_topics (updated_at, id)",
             "CREATE INDEX community_topic_reviews_by_topic ON community_topic_reviews (topic_id, id)",
             "CREATE INDEX community_topic_likes_in_order ON community_topic_likes (topic_id, liked_at, user_id)",
         }},
        // A user's page and the friends' news find posts by their authors, newest activity first.
        {"a user's posts found by their author",
         {
             "CREATE INDEX community_topics_by_author ON community_topics (author_id, updated_at, id)",
         }},
        // Folders that ran the step above before it read the ids the dropped rows named: the
        // circles and posts still named by a row (a post of a deleted circle) keep their ids.
        {"sequences past the ids rows still name", {}, sequencesPastNamedIds},
        // A deleted post's pictures stayed listed and were served: what no row names goes (the
        // server's start removes the files no longer listed). The rows that name a stored file
        // are written out as they are now (FileStore keeps the list the routes follow): a step
        // does what it did when it was added.
        {"stored files no row names",
         {
             "DELETE FROM files WHERE NOT (EXISTS (SELECT 1 FROM profiles WHERE avatar = files.key)"
             " OR EXISTS (SELECT 1 FROM community_clubs WHERE avatar = files.key)"
             " OR EXISTS (SELECT 1 FROM community_experts WHERE avatar = files.key)"
             " OR EXISTS (SELECT 1 FROM admin_circles WHERE back_images = files.key)"
             " OR EXISTS (SELECT 1 FROM circle_profiles WHERE back_images = files.key)"
             " OR EXISTS (SELECT 1 FROM community_topic_pictures WHERE address = files.key)"
             " OR EXISTS (SELECT 1 FROM community_review_pictures WHERE address = files.key)"
             " OR EXISTS (SELECT 1 FROM library_submissions"
             " WHERE CASE WHEN json_valid(entry) THEN json_extract(entry, '$.local_image') END = files.key))",
         }},
        // The phones that proved an account's password, by the digest of the token each was
        // given; a failed check counts against its phone's token ("device_id") or, with none
        // (0), against the login and the address.
        {"device tokens, and failed password checks by the road they came",
         {
             "CREATE TABLE IF NOT EXISTS device_tokens (id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, digest TEXT NOT NULL UNIQUE,"
             " created_at INTEGER NOT NULL)",
             "CREATE INDEX IF NOT EXISTS device_tokens_by_account ON device_tokens (account_id, id)",
             "DROP INDEX IF EXISTS sign_in_failures_by_login",
             "DROP INDEX IF EXISTS sign_in_failures_by_client",
             "CREATE INDEX sign_in_failures_by_login ON sign_in_failures (login, device_id, failed_at)",
             "CREATE INDEX sign_in_failures_by_client ON sign_in_failures (client, device_id, failed_at)",
             "CREATE INDEX IF NOT EXISTS sign_in_failures_by_device ON sign_in_failures (device_id, failed_at)",
             "CREATE INDEX IF NOT EXISTS sign_in_failures_by_time ON sign_in_failures (failed_at)",
         },
         nullptr, addFailureDeviceColumn},
        // A list of posts is read circle by circle, each circle's posts in the list's order: its
        // board (pinned first), its newest and its most liked. The most liked are found by the
        // like count each post keeps, which the seeded posts had written apart from their likes.
        {"a circle's posts found in each list's order, and like counts as the likes add up",
         {
             "CREATE INDEX IF NOT EXISTS community_topics_by_circle ON community_topics (club_id, updated_at, id)",
             "CREATE INDEX IF NOT EXISTS community_topics_by_board ON community_topics (club_id, top, updated_at, id)",
             "CREATE INDEX IF NOT EXISTS community_topics_by_likes ON community_topics (club_id, like_count DESC, id)",
             "UPDATE community_topics SET like_count ="
             " (SELECT COUNT(*) FROM community_topic_likes l WHERE l.topic_id = community_topics.id)",
         }},
        // A sign-in retires the account's current key: found by the account, not by reading
        // every key ever issued.
        {"session keys found by their account",
         {
             "CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (user_id, current)",
         }},
        // A page reads its posts' reviews from the index alone, each post's oldest first, without
        // a look-up in the table for each review.
        {"a post's reviews read whole from their index",
         {
             "DROP INDEX IF EXISTS community_topic_reviews_by_topic",
             "CREATE INDEX community_topic_reviews_by_topic ON community_topic_reviews"
             " (topic_id, id, re_id, re_id_second, user_id, topic_to, created_at, content)",
         }},
        // Feedback written in the chat to "admin": its writer's chat account to answer in, the
        // message it came as (taken in once), and the keeper's answer.
        {"feedback from the chat and the keeper's answers",
         {
             "CREATE UNIQUE INDEX IF NOT EXISTS feedbacks_by_chat_message ON feedbacks (chat_message_id)"
             " WHERE chat_message_id != ''",
         },
         nullptr, addFeedbackChatColumns},
        // The lists of every post a user may see walk the posts of public circles in their own
        // order, beside the circles not public he is in and his own posts: a post keeps whether
        // its circle shows it to everyone, which the database itself keeps true whenever a post
        // is written or moved or a circle's mode is set, changed or dropped, whoever writes it.
        {"posts found by whether their circle shows them to everyone, and a user's circles by the user",
         {
             "UPDATE community_topics SET in_public_circle = " QUENVAR_SHOWN_TO_ALL("community_topics.club_id")
             " WHERE in_public_circle IS NOT " QUENVAR_SHOWN_TO_ALL("community_topics.club_id"),
             "CREATE INDEX IF NOT EXISTS community_topics_public_by_activity ON community_topics (in_public_circle, updated_at, id)",
             "CREATE INDEX IF NOT EXISTS community_topics_public_by_likes ON community_topics"
             " (in_public_circle, like_count DESC, id)",
             "CREATE INDEX IF NOT EXISTS community_topics_by_author_likes ON community_topics (author_id, like_count DESC, id)",
             "CREATE INDEX IF NOT EXISTS community_club_members_by_user ON community_club_members (user_id, club_id)",
             "CREATE TRIGGER IF NOT EXISTS community_topics_shown_when_written AFTER INSERT ON community_topics BEGIN"
             " UPDATE community_topics SET in_public_circle = " QUENVAR_SHOWN_TO_ALL("NEW.club_id")
             " WHERE id = NEW.id AND in_public_circle IS NOT " QUENVAR_SHOWN_TO_ALL("NEW.club_id") "; END",
             "CREATE TRIGGER IF NOT EXISTS community_topics_shown_when_moved AFTER UPDATE OF club_id ON community_topics BEGIN"
             " UPDATE community_topics SET in_public_circle = " QUENVAR_SHOWN_TO_ALL("NEW.club_id")
             " WHERE id = NEW.id AND in_public_circle IS NOT " QUENVAR_SHOWN_TO_ALL("NEW.club_id") "; END",
             "CREATE TRIGGER IF NOT EXISTS circle_profiles_shown_when_written AFTER INSERT ON circle_profiles BEGIN "
             QUENVAR_KEEP_SHOWN_IN_CIRCLE("NEW.club_id") " END",
             "CREATE TRIGGER IF NOT EXISTS circle_profiles_shown_when_changed AFTER UPDATE OF club_id, purview ON circle_profiles"
             " BEGIN " QUENVAR_KEEP_SHOWN_IN_CIRCLE("OLD.club_id") " " QUENVAR_KEEP_SHOWN_IN_CIRCLE("NEW.club_id") " END",
             "CREATE TRIGGER IF NOT EXISTS circle_profiles_shown_when_dropped AFTER DELETE ON circle_profiles BEGIN "
             QUENVAR_KEEP_SHOWN_IN_CIRCLE("OLD.club_id") " END",
             "CREATE TRIGGER IF NOT EXISTS admin_circles_shown_when_written AFTER INSERT ON admin_circles BEGIN "
             QUENVAR_KEEP_SHOWN_IN_CIRCLE("NEW.club_id") " END",
             "CREATE TRIGGER IF NOT EXISTS admin_circles_shown_when_changed AFTER UPDATE OF club_id, purview ON admin_circles"
             " BEGIN " QUENVAR_KEEP_SHOWN_IN_CIRCLE("OLD.club_id") " " QUENVAR_KEEP_SHOWN_IN_CIRCLE("NEW.club_id") " END",
             "CREATE TRIGGER IF NOT EXISTS admin_circles_shown_when_dropped AFTER DELETE ON admin_circles BEGIN "
             QUENVAR_KEEP_SHOWN_IN_CIRCLE("OLD.club_id") " END",
         },
         nullptr, addPublicCircleColumn},
        // The circle lists rank by members and by this week's posts: a circle keeps its count of
        // members, and the posts of each of its days are counted, both kept by the database
        // whenever a member or a post is written, moved or dropped, so that a page of the ranking
        // reads the circles with posts this week and the first of the others by their index.
        {"circles' counts of members and of each day's posts",
         {
             "UPDATE community_clubs SET member_count ="
             " (SELECT COUNT(*) FROM community_club_members m WHERE m.club_id = community_clubs.id)",
             "CREATE INDEX IF NOT EXISTS community_clubs_by_members ON community_clubs (is_column, member_count DESC, id)",
             "CREATE TABLE IF NOT EXISTS circle_post_days (club_id INTEGER NOT NULL, day TEXT NOT NULL,"
             " posts INTEGER NOT NULL, PRIMARY KEY (club_id, day)) WITHOUT ROWID",
             "DELETE FROM circle_post_days",
             "INSERT INTO circle_post_days (club_id, day, posts)"
             " SELECT club_id, substr(created_at, 1, 10), COUNT(*) FROM community_topics GROUP BY 1, 2",
             "CREATE INDEX IF NOT EXISTS circle_post_days_by_day ON circle_post_days (day, club_id)",
             "CREATE TRIGGER IF NOT EXISTS circle_members_counted_in AFTER INSERT ON community_club_members BEGIN"
             " UPDATE community_clubs SET member_count = member_count + 1 WHERE id = NEW.club_id; END",
             "CREATE TRIGGER IF NOT EXISTS circle_members_counted_out AFTER DELETE ON community_club_members BEGIN"
             " UPDATE community_clubs SET member_count = member_count - 1 WHERE id = OLD.club_id; END",
             "CREATE TRIGGER IF NOT EXISTS circle_members_counted_moved AFTER UPDATE OF club_id ON community_club_members BEGIN"
             " UPDATE community_clubs SET member_count = member_count - 1 WHERE id = OLD.club_id;"
             " UPDATE community_clubs SET member_count = member_count + 1 WHERE id = NEW.club_id; END",
             "CREATE TRIGGER IF NOT EXISTS circle_posts_counted_in AFTER INSERT ON community_topics BEGIN"
             " " QUENVAR_COUNT_POST_DAY("NEW", "+") " END",
             "CREATE TRIGGER IF NOT EXISTS circle_posts_counted_out AFTER DELETE ON community_topics BEGIN"
             " " QUENVAR_COUNT_POST_DAY("OLD", "-") " END",
             "CREATE TRIGGER IF NOT EXISTS circle_posts_counted_moved AFTER UPDATE OF club_id, created_at ON community_topics"
             " BEGIN " QUENVAR_COUNT_POST_DAY("OLD", "-") " " QUENVAR_COUNT_POST_DAY("NEW", "+") " END",
         },
         nullptr, addCircleMemberCountColumn},
        // The wrong codes a number was tried with, a day's worth, across its codes.
        {"wrong reset codes by number",
         {
             "CREATE TABLE IF NOT EXISTS sms_wrong_tries (login TEXT NOT NULL, tried_at INTEGER NOT NULL)",
             "CREATE INDEX IF NOT EXISTS sms_wrong_tries_by_login ON sms_wrong_tries (login, tried_at)",
         }},
        // A manager's circle and its member groups are found by their index, not by reading the
        // rows of every circle.
        {"managed circles by manager and member groups by circle",
         {
             "CREATE INDEX IF NOT EXISTS admin_circles_by_manager ON admin_circles (manager_id, club_id)",
             "CREATE INDEX IF NOT EXISTS admin_member_groups_by_circle ON admin_member_groups (club_id, id)",
         }},
        // A circle keeps its count of posts, and the week's ranking reads a page along an index
        // of each circle's posts of this week: both kept by the database whenever a post is
        // written, moved or deleted, the week's against the week's first day it stores
        // (CircleRankings moves it on as days pass).
        {"circles' counts of posts and of this week's posts",
         {
             "UPDATE community_clubs SET post_count ="
             " (SELECT COUNT(*) FROM community_topics t WHERE t.club_id = community_clubs.id)",
             "CREATE TABLE IF NOT EXISTS circle_week (first_day TEXT NOT NULL)",
             "CREATE INDEX IF NOT EXISTS community_clubs_by_week_posts ON community_clubs"
             " (is_column, week_posts DESC, member_count DESC, id)",
             "CREATE TRIGGER IF NOT EXISTS circle_posts_kept_in AFTER INSERT ON community_topics BEGIN"
             " " QUENVAR_COUNT_CIRCLE_POST("NEW", "+") " END",
             "CREATE TRIGGER IF NOT EXISTS circle_posts_kept_out AFTER DELETE ON community_topics BEGIN"
             " " QUENVAR_COUNT_CIRCLE_POST("OLD", "-") " END",
             "CREATE TRIGGER IF NOT EXISTS circle_posts_kept_moved AFTER UPDATE OF club_id, created_at"
             " ON community_topics BEGIN " QUENVAR_COUNT_CIRCLE_POST("OLD", "-") " " QUENVAR_COUNT_CIRCLE_POST("NEW", "+") " END",
         },
         countCircleWeekPosts, addCirclePostCountColumns},
        // Reset codes, their sends and their wrong tries by road: a phone holding the account's
        // device token has codes and counts of its own, which others' asks and guesses never use
        // up; the rest are counted by address and over all addresses too.
        {"reset codes by road and address",
         {
             // A code is kept per road: the table's key takes the phone's token in.
             "CREATE TABLE IF NOT EXISTS sms_codes_by_road (login TEXT NOT NULL, send_type TEXT NOT NULL,"
             " device_id INTEGER NOT NULL DEFAULT 0, code TEXT NOT NULL, created_at INTEGER NOT NULL,"
             " wrong_tries INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (login, send_type, device_id))",
             "INSERT OR IGNORE INTO sms_codes_by_road (login, send_type, code, created_at, wrong_tries)"
             " SELECT login, send_type, code, created_at, wrong_tries FROM sms_codes",
             "DROP TABLE sms_codes",
             "ALTER TABLE sms_codes_by_road RENAME TO sms_codes",
             "CREATE INDEX IF NOT EXISTS sms_sends_by_client ON sms_sends (device_id, client, sent_at)",
             "CREATE INDEX IF NOT EXISTS sms_sends_by_time ON sms_sends (device_id, sent_at)",
             "CREATE INDEX IF NOT EXISTS sms_wrong_tries_by_client ON sms_wrong_tries (device_id, client, tried_at)",
             "CREATE INDEX IF NOT EXISTS sms_wrong_tries_by_time ON sms_wrong_tries (device_id, tried_at)",
         },
         nullptr, addResetCodeRoadColumns},
        // Stored files count against the account that stored them, and an upload token is good
        // for a few files (a post's pictures), not for any number.
        {"stored files by owner and upload tokens' uses",
         {
             "CREATE INDEX IF NOT EXISTS files_by_owner ON files (owner_id, created_at)",
         },
         nullptr, addStoredFileOwnerColumns},
    };
    return kSteps;
}

#undef QUENVAR_COUNT_CIRCLE_POST
#undef QUENVAR_COUNT_POST_DAY
#undef QUENVAR_OWN_ADDRESS_TO_KEY
#undef QUENVAR_SHOWN_TO_ALL
#undef QUENVAR_KEEP_SHOWN_IN_CIRCLE

} // namespace

namespace DevServerMigrations {

int latestVersion()
{
    return int(steps().size());
}

int versionOf(DevServerDatabase& database)
{
    return database.row(QStringLiteral("PRAGMA user_version")).value(QStringLiteral("user_version")).toInt();
}

bool run(DevServerDatabase& database, QString* error)
{
    const int at = versionOf(database);
    if (at > latestVersion()) {
        if (error)
            *error = QStringLiteral("the data folder's schema is version %1, newer than this server's %2")
                         .arg(at)
                         .arg(latestVersion());
        return false;
    }
    for (int index = at; index < latestVersion(); ++index) {
        const Step& step = steps().at(size_t(index));
        QString failure;
        const bool done = database.transaction([&] {
            if (step.before && !step.before(database)) {
                failure = database.lastError();
                return false;
            }
            for (const char* statement : step.statements) {
                if (!database.execute(QString::fromUtf8(statement))) {
                    failure = database.lastError();
                    return false;
                }
            }
            if (step.work && !step.work(database)) {
                failure = database.lastError();
                return false;
            }
            if (!database.execute(QStringLiteral("PRAGMA user_version = %1").arg(index + 1))) {
                failure = database.lastError();
                return false;
            }
            return true;
        });
        if (!done) {
            if (error)
                *error = QStringLiteral("schema step %1 (%2) failed: %3")
                             .arg(index + 1)
                             .arg(QString::fromUtf8(step.what), failure.isEmpty() ? database.lastError() : failure);
            return false;
        }
    }
    return true;
}

} // namespace DevServerMigrations
