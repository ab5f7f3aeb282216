#include "DevServerDatabase.h"

#include "platform/foundation/NullMarker.h"

#include <QDir>
#include <QDirIterator>

namespace {

const char* const schema[] = {
    // Accounts and the family members kept under them ("owner_id"). A member has no login
    // until it becomes an account of its own.
    "CREATE TABLE IF NOT EXISTS users ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, login TEXT UNIQUE, password_hash TEXT, qq_openid TEXT UNIQUE,"
    " owner_id INTEGER REFERENCES users(id) ON DELETE CASCADE, role_type INTEGER NOT NULL DEFAULT 0,"
    " remark TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL)",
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
    " wrong_tries INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (login, send_type))",
    // When each reset code was sent, to bound how many a number gets.
    "CREATE TABLE IF NOT EXISTS sms_sends (login TEXT NOT NULL, sent_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sms_sends_by_login ON sms_sends (login, sent_at)",
    "CREATE TABLE IF NOT EXISTS devices ("
    " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, mac TEXT NOT NULL, scale_type INTEGER NOT NULL,"
    " actual_scale_type INTEGER NOT NULL, demo TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL,"
    " PRIMARY KEY (user_id, mac))",
    // One uploaded measurement: its owner, the account that uploaded it, the client's "uuid"
    // (a retried upload names the same measurement again) and the entry as sent.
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
    // Relation requests: the flags are what the sender opens to the receiver; status 0 pending,
    // 1 agreed, 2 refused.
    // Mood-diary entries: whose they are, the account that uploaded them and the entry's fields.
    "CREATE TABLE IF NOT EXISTS diaries (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL,"
    " account_id INTEGER NOT NULL, measurement_id TEXT NOT NULL, mood_type TEXT NOT NULL, weather_type TEXT NOT NULL,"
    " content TEXT NOT NULL, local_created_at TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS diaries_by_user ON diaries (user_id, local_created_at)",
    "CREATE TABLE IF NOT EXISTS relation_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, from_id INTEGER NOT NULL,"
    " to_id INTEGER NOT NULL, group_flag INTEGER NOT NULL, flags TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL)",
    // The diet and sports diary: a record per account and day, its entries of eight kinds (0 to
    // 5 meals, 6 and 7 exercise; "item_id" 0 for one typed in by hand) and the account's own
    // manual foods and sports, one per name.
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
    // Foods, dishes and sports sent to the library's review: kind "food", "menu" or "sport", the
    // manual record they came from, what was sent (JSON) and the review status (1 under review).
    "CREATE TABLE IF NOT EXISTS library_submissions (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account_id INTEGER NOT NULL, kind TEXT NOT NULL, history_id INTEGER NOT NULL, entry TEXT NOT NULL,"
    " check_status INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL)",
    // The community: circles (column circles are the boards of the column community), who is in
    // which, health experts and who follows them, posts, and the partner applications
    // (request_type 0 a health expert, 1 an institution). The server's own content is seeded.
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
    "INSERT OR IGNORE INTO community_clubs VALUES (9001, '晨跑俱乐部', 0, '每天早上一起跑五公里', '', 0),"
    " (9002, '健康管理中心', 1, '专业的体重管理机构', '', 0),"
    " (9101, '体脂秤玩家', 0, '交流体脂秤的使用心得', '', 1), (9102, '减脂食谱', 0, '分享低脂又好吃的食谱', '', 1)",
    "INSERT OR IGNORE INTO community_experts VALUES (9501, '王营养师', 8.5, ''), (9502, '李教练', 7.0, '')",
    "INSERT OR IGNORE INTO community_topics VALUES"
    " (9601, 9001, 9501, '王营养师', '早餐吃好，一天不饿', 128, 40, 12, '2026-12-01 08:00:00'),"
    " (9602, 9001, 9502, '李教练', '跑前热身十分钟', 96, 22, 8, '2026-12-02 07:30:00'),"
    " (9603, 9002, 9501, '王营养师', '晚饭七分饱', 12, 3, 1, '2026-12-03 19:00:00')",
    // The system messages an account has been shown (reported read), by their uuid.
    "CREATE TABLE IF NOT EXISTS notice_reads (user_id INTEGER NOT NULL, msg_uuid TEXT NOT NULL,"
    " PRIMARY KEY (user_id, msg_uuid))",
    // The newest private message of each partner to an account, as the personal-message list shows it.
    "CREATE TABLE IF NOT EXISTS private_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, to_id INTEGER NOT NULL,"
    " from_name TEXT NOT NULL, last_text TEXT NOT NULL, created_at TEXT NOT NULL)",
    // ---- Circles users made, after their creation ----
    // Invitations into such a circle (status 0 waiting, 1 agreed, 2 refused), and who was removed
    // from one by its maker (the maker may invite him again).
    "CREATE TABLE IF NOT EXISTS circle_invitations (id INTEGER PRIMARY KEY AUTOINCREMENT, club_id INTEGER NOT NULL,"
    " from_id INTEGER NOT NULL, to_id INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS circle_former_members (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
    " PRIMARY KEY (club_id, user_id))",
    // ---- end of the circles users made ----
};

// Reset codes, password hashes and uploads: the folder and everything in it are the owner's
// alone, also when an older run left them open.
void narrowToOwner(const QString& folder)
{
    constexpr QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner;
    QFile::setPermissions(folder, folderMode);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (!entry.isSymLink())
            QFile::setPermissions(entry.filePath(), entry.isDir() ? folderMode : fileMode);
    }
}

QVariant plain(const QVariant& value)
{
    return NullMarker::is(value) ? QVariant() : value;
}

} // namespace

DevServerDatabase::DevServerDatabase(const QString& folder)
    : m_folder(folder), m_database(QDir(folder).filePath(QStringLiteral("devserver.sqlite")))
{
}

bool DevServerDatabase::open(QString* error)
{
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(m_folder);
        return false;
    }
    narrowToOwner(m_folder);
    if (!m_database.open()) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(m_database.path(), m_database.lastErrorMessage());
        return false;
    }
    // Write-ahead journal: a committed write survives the process being killed.
    m_database.executeQuery(QStringLiteral("PRAGMA journal_mode=WAL")).next();
    execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    for (const char* statement : schema) {
        if (!execute(QString::fromUtf8(statement))) {
            if (error)
                *error = QStringLiteral("cannot create the schema: %1").arg(lastError());
            return false;
        }
    }
    // The database and its journal files were just made, with the process's mode; later journal
    // files take the database file's.
    narrowToOwner(m_folder);
    // A data folder made before codes counted their wrong tries gets the column.
    if (rows(QStringLiteral("SELECT name FROM pragma_table_info('sms_codes') WHERE name = 'wrong_tries'")).isEmpty())
        execute(QStringLiteral("ALTER TABLE sms_codes ADD COLUMN wrong_tries INTEGER NOT NULL DEFAULT 0"));
    return true;
}

bool DevServerDatabase::execute(const QString& sql, const QVariantList& arguments)
{
    return m_database.executeUpdate(sql, arguments);
}

QList<QVariantMap> DevServerDatabase::rows(const QString& sql, const QVariantList& arguments)
{
    QList<QVariantMap> out;
    SqliteResultSet result = m_database.executeQuery(sql, arguments);
    while (result.next()) {
        QVariantMap row = result.resultDictionary();
        for (auto it = row.begin(); it != row.end(); ++it)
            it.value() = plain(it.value());
        out.append(row);
    }
    return out;
}

QVariantMap DevServerDatabase::row(const QString& sql, const QVariantList& arguments)
{
    const QList<QVariantMap> found = rows(sql, arguments);
    return found.isEmpty() ? QVariantMap() : found.first();
}

bool DevServerDatabase::transaction(const std::function<bool()>& work)
{
    if (!m_database.beginTransaction())
        return false;
    if (work() && m_database.commit())
        return true;
    m_database.rollback();
    return false;
}
