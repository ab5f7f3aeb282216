#include "platform/foundation/NullMarker.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteQueue.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

// Counts this test program's waits for the disk; the benchmarks count theirs alike.
#include "probes/DiskWaitCount.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

class SqliteDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                                    "name VARCHAR(50), payload BLOB)")));
    }

    QString path = TestEnvironment::homePath() + QStringLiteral("/wrapper.sqlite");
    SqliteDatabase db{path};
};

TEST_F(SqliteDatabaseTest, BoundValuesAreStoredExactlyAsGiven)
{
    const QString tricky = QStringLiteral("O'Brien \"quoted\"; DROP TABLE t; --");
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)"), {tricky}));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name FROM t WHERE name = ?"), {tricky});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.stringForColumn(QStringLiteral("NAME")), tricky);
}

TEST_F(SqliteDatabaseTest, ValuesOfEachKindRoundTrip)
{
    struct Case {
        QVariant bound;
        QVariant read;  // as resultDictionary gives it back from a text-affinity column
    };
    const std::vector<Case> cases{
        {QVariant(), NullMarker::value()},
        {NullMarker::value(), NullMarker::value()},
        {QVariant(qint64(5)), QVariant(QStringLiteral("5"))},  // text affinity keeps numbers as text
        {QVariant(60.5), QVariant(QStringLiteral("60.5"))},
        {QVariant(QStringLiteral("")), QVariant(QStringLiteral(""))},
        {QVariant(QStringLiteral("张三")), QVariant(QStringLiteral("张三"))},
    };
    for (const Case& c : cases) {
        db.executeUpdate(QStringLiteral("DELETE FROM t"));
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)"), {c.bound}));
        SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name FROM t"));
        ASSERT_TRUE(rs.next());
        const QVariant read = rs.resultDictionary().value(QStringLiteral("name"));
        EXPECT_EQ(read.metaType(), c.read.metaType()) << c.bound.typeName();
        if (!NullMarker::is(c.read)) {
            EXPECT_EQ(read, c.read);
        }
    }
}

TEST_F(SqliteDatabaseTest, DictionariesOfConsecutiveRowsKeepTheirOwnValues)
{
    // Rows share texts and their key tree: a value must never carry over to the next row.
    const std::vector<QVariant> names{QStringLiteral("60.5"), QStringLiteral("60.5"), QVariant(), QStringLiteral(""),
                                      QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("60.6"),
                                      QVariant(), QStringLiteral("60.5")};
    for (const QVariant& name : names)
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (?, ?)"),
                                     {name, name.isValid() ? QVariant(name.toString().toUtf8()) : QVariant()}));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT * FROM t ORDER BY id"));
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(rs.next());
        const QVariantMap row = rs.resultDictionary();
        EXPECT_EQ(row.keys(), (QStringList{"id", "name", "payload"}));
        EXPECT_EQ(row.value("id"), QVariant(qint64(i + 1)));
        if (names[i].isValid()) {
            EXPECT_EQ(row.value("name"), names[i]) << i;
            EXPECT_EQ(row.value("payload"), QVariant(names[i].toString().toUtf8())) << i;
        } else {
            EXPECT_TRUE(NullMarker::is(row.value("name"))) << i;
            EXPECT_TRUE(NullMarker::is(row.value("payload"))) << i;
        }
    }
    EXPECT_FALSE(rs.next());
    EXPECT_TRUE(rs.resultDictionary().isEmpty()) << "past the last row";

    SqliteResultSet twice = db.executeQuery(QStringLiteral("SELECT 1 AS a, 'x' AS a, 2.5 AS b"));
    ASSERT_TRUE(twice.next());
    EXPECT_EQ(twice.resultDictionary(), (QVariantMap{{"a", "x"}, {"b", 2.5}})) << "a name given twice keeps its last column";
}

TEST_F(SqliteDatabaseTest, SeveralTextsOfOneStatementStayApart)
{
    // Texts of a statement are laid out back to back: each must bind with its own bytes.
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (? || ? || ?, ?)"),
                                 {QStringLiteral("a"), QStringLiteral("张三"), QStringLiteral(""), 7.5}));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (? || ? || ?, ?)"),
                                 {QStringLiteral(""), 12, QStringLiteral("b"), QStringLiteral("")}));
    // Three bytes for every UTF-16 unit, the most a text takes; four for two units.
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (? || ? || ?, ?)"),
                                 {QStringLiteral("张三李四"), QStringLiteral("\U0001F600"), QStringLiteral("é"),
                                  QStringLiteral("王五")}));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name, payload FROM t WHERE name LIKE ? ORDER BY id"),
                                         {QStringLiteral("%")});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.resultDictionary(), (QVariantMap{{"name", "a张三"}, {"payload", 7.5}}));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.resultDictionary(), (QVariantMap{{"name", "12b"}, {"payload", ""}}));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.resultDictionary(),
              (QVariantMap{{"name", QStringLiteral("张三李四\U0001F600é")}, {"payload", QStringLiteral("王五")}}));
}

TEST_F(SqliteDatabaseTest, TextsAreStoredAsTheirUtf8Bytes)
{
    // Each text alone and inside others, so a wrong length or an overrun shows in its neighbours.
    const QString loneSurrogate(QChar(0xd800));
    const std::vector<QString> texts{
        QStringLiteral("plain"), QStringLiteral("\u007f\u0080"), QStringLiteral("é ß \u07ff"),
        QStringLiteral("\u0800张三\uffff"), QStringLiteral("中a"), QStringLiteral("每天称一称"),
        QStringLiteral("a\U0001F600b"), loneSurrogate + QStringLiteral("x"), QStringLiteral("é") + loneSurrogate,
    };
    // Bound as values and bound as texts alone.
    const QString insert = QStringLiteral("INSERT INTO t(name, payload) VALUES (?, ? || ? || ?)");
    const std::vector<std::pair<const char*, std::function<bool(const QString&)>>> writers{
        {"values", [&](const QString& text) { return db.executeUpdate(insert, {text, QStringLiteral("中"), text, QStringLiteral("z")}); }},
        {"texts",
         [&](const QString& text) {
             const QString middle = QStringLiteral("中");
             const QString end = QStringLiteral("z");
             const QString* arguments[] = {&text, &middle, &text, &end};
             return db.executeUpdateOfTexts(QStringLiteral("t"), insert, arguments, 4);
         }},
    };
    for (const auto& [how, write] : writers) {
        for (const QString& text : texts) {
            SCOPED_TRACE(how);
            db.executeUpdate(QStringLiteral("DELETE FROM t"));
            ASSERT_TRUE(write(text));
            SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT hex(name), hex(payload) FROM t"));
            ASSERT_TRUE(rs.next());
            EXPECT_EQ(rs.stringForColumnIndex(0), QString::fromLatin1(text.toUtf8().toHex().toUpper())) << text.toStdString();
            EXPECT_EQ(rs.stringForColumnIndex(1),
                      QString::fromLatin1((QStringLiteral("中") + text + u'z').toUtf8().toHex().toUpper()))
                << text.toStdString();
        }
        // No text at all is stored as an empty one, not as NULL.
        db.executeUpdate(QStringLiteral("DELETE FROM t"));
        ASSERT_TRUE(write(QString()));
        SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name IS NULL, length(name), payload FROM t"));
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.longLongForColumnIndex(0), 0) << how;
        EXPECT_EQ(rs.longLongForColumnIndex(1), 0) << how;
        EXPECT_EQ(rs.stringForColumnIndex(2), QStringLiteral("中z")) << how;
    }
    // A statement given the wrong number of texts runs nothing.
    const QString one = QStringLiteral("x");
    const QString* tooFew[] = {&one};
    EXPECT_FALSE(db.executeUpdateOfTexts(QStringLiteral("t"), insert, tooFew, 1));
}

TEST_F(SqliteDatabaseTest, NullAndEmptyTextAreTold)
{
    db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (NULL)"));
    db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('')"));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name FROM t ORDER BY id"));
    ASSERT_TRUE(rs.next());
    EXPECT_TRUE(rs.stringForColumn(QStringLiteral("name")).isNull());
    ASSERT_TRUE(rs.next());
    EXPECT_FALSE(rs.stringForColumn(QStringLiteral("name")).isNull());
    EXPECT_TRUE(rs.stringForColumn(QStringLiteral("name")).isEmpty());
    EXPECT_TRUE(rs.stringForColumn(QStringLiteral("no_such_column")).isNull());
    EXPECT_FALSE(rs.next());
}

TEST_F(SqliteDatabaseTest, BlobsAndRowIds)
{
    const QByteArray bytes("\x00\x01\xff payload", 11);
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(payload) VALUES (?)"), {bytes}));
    EXPECT_EQ(db.lastInsertRowId(), 1);
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT payload FROM t WHERE id = ?"), {1});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.dataForColumn(QStringLiteral("payload")), bytes);
}

TEST_F(SqliteDatabaseTest, FailuresAreQuiet)
{
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO missing VALUES (1)")));
    // Too few or too many values for the markers: nothing runs.
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)")));
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)"), {1, 2}));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT * FROM missing"));
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(rs.columnCount(), 0);
    SqliteResultSet count = db.executeQuery(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.intForColumnIndex(0), 0);
}

// A row check reuses its statement: each check answers its own question, never the last one's.
TEST_F(SqliteDatabaseTest, RowChecksAnswerEachQuestionAfresh)
{
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)"), {QStringLiteral("张三")}));
    const QString named = QStringLiteral("SELECT id FROM t WHERE name = ?");
    struct Case {
        const char* what;
        QString sql;
        QVariantList arguments;
        bool row;
    };
    const std::vector<Case> cases{
        {"stored name", named, {QStringLiteral("张三")}, true},
        {"another name", named, {QStringLiteral("李四")}, false},
        {"stored name again", named, {QStringLiteral("张三")}, true},
        {"null", named, {NullMarker::value()}, false},
        {"a value short", named, {}, false},
        {"missing table", QStringLiteral("SELECT id FROM missing WHERE name = ?"), {QStringLiteral("张三")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.hasRow(c.sql, c.arguments), c.row) << c.what;

    // A result set of the same text still open keeps its own statement and row.
    SqliteResultSet open = db.executeQuery(named, {QStringLiteral("张三")});
    EXPECT_FALSE(db.hasRow(named, {QStringLiteral("李四")}));
    ASSERT_TRUE(open.next());
    EXPECT_EQ(open.intForColumnIndex(0), 1);
}

TEST_F(SqliteDatabaseTest, LentArgumentsBindInOrder)
{
    const QVariant name(QStringLiteral("lent"));
    const QVariant payload(QByteArray("\x01\x02", 2));
    const QVariant* arguments[] = {&name, &payload};
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (?, ?)"), arguments, 2));
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (?, ?)"), arguments, 1));
    // No value at all binds as NULL, also where the statement bound a value before.
    const QVariant* withoutPayload[] = {&name, nullptr};
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name, payload) VALUES (?, ?)"), withoutPayload, 2));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name, payload FROM t"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.resultDictionary(), (QVariantMap{{"name", "lent"}, {"payload", QByteArray("\x01\x02", 2)}}));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.stringForColumnIndex(0), "lent");
    EXPECT_TRUE(rs.columnIsNull(QStringLiteral("payload")));
    EXPECT_FALSE(rs.next());
}

// A kept statement keeps what its last use bound until the next use binds it again: a parameter
// the next use gives no value must then be NULL, whichever way the statement was used before.
TEST_F(SqliteDatabaseTest, AParameterGivenNoValueIsNullWhateverTheLastUseBound)
{
    const QString insert = QStringLiteral("INSERT INTO t(name, payload) VALUES (?, ?)");
    const QVariant name(QStringLiteral("n"));
    const QVariant payload(QByteArray("p"));
    struct Use {
        const QVariant* name;
        const QVariant* payload;
    };
    const Use uses[] = {{&name, &payload}, {&name, nullptr}, {nullptr, &payload}, {nullptr, nullptr},
                        {&name, &payload}, {nullptr, nullptr}};
    for (const Use& use : uses) {
        const QVariant* arguments[] = {use.name, use.payload};
        ASSERT_TRUE(db.executeUpdate(insert, arguments, 2));
    }
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name IS NULL, payload IS NULL FROM t ORDER BY id"));
    for (const Use& use : uses) {
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.longLongForColumnIndex(0), use.name ? 0 : 1);
        EXPECT_EQ(rs.longLongForColumnIndex(1), use.payload ? 0 : 1);
    }
    rs.close();

    // The same text checked for a row with a value, then asked by a query and a check without one.
    const QString named = QStringLiteral("SELECT id FROM t WHERE name IS ? ORDER BY id");
    const QVariant* withName[] = {&name};
    const QVariant* withoutName[] = {nullptr};
    ASSERT_TRUE(db.hasRow(named, withName, 1));
    SqliteResultSet unnamed = db.executeQuery(named, {QVariant()});
    ASSERT_TRUE(unnamed.next());
    EXPECT_EQ(unnamed.longLongForColumnIndex(0), 3);
    unnamed.close();
    ASSERT_TRUE(db.hasRow(named, withName, 1));
    EXPECT_TRUE(db.hasRow(named, withoutName, 1));
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("DELETE FROM t WHERE name IS ?"), withName, 1));
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("DELETE FROM t WHERE name IS ?"), withoutName, 1));
    EXPECT_FALSE(db.hasRow(QStringLiteral("SELECT id FROM t"), {}));
}

// Statements are prepared once and reused; each use must still start afresh and stay apart.
TEST_F(SqliteDatabaseTest, ReusedStatementsStartAfreshAndStayApart)
{
    for (const char* name : {"a", "b", "c"})
        db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)"), {QLatin1String(name)});
    const QString from = QStringLiteral("SELECT name FROM t WHERE id >= ? ORDER BY id");
    auto nextName = [](SqliteResultSet& rs) { return rs.next() ? rs.stringForColumnIndex(0) : QString(); };

    // Two open result sets of the same text walk their own rows.
    SqliteResultSet first = db.executeQuery(from, {1});
    EXPECT_EQ(nextName(first), "a");
    SqliteResultSet second = db.executeQuery(from, {2});
    EXPECT_EQ(nextName(second), "b");
    EXPECT_EQ(nextName(first), "b");
    EXPECT_EQ(nextName(second), "c");
    first.close();
    second.close();

    // Left in the middle, the next run begins at its own first row with its own values.
    SqliteResultSet left = db.executeQuery(from, {1});
    EXPECT_EQ(nextName(left), "a");
    left.close();
    SqliteResultSet again = db.executeQuery(from, {3});
    EXPECT_EQ(nextName(again), "c");
    EXPECT_EQ(nextName(again), QString());
    again.close();

    // A table changed under a kept statement is read in its new shape.
    const QString all = QStringLiteral("SELECT * FROM t WHERE id = 1");
    SqliteResultSet before = db.executeQuery(all);
    ASSERT_TRUE(before.next());
    EXPECT_FALSE(before.resultDictionary().contains(QStringLiteral("extra")));
    before.close();
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'")));
    SqliteResultSet after = db.executeQuery(all);
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.resultDictionary().value(QStringLiteral("extra")), QVariant(QStringLiteral("x")));
}

// Kept statements are found by where their text's characters lie before the text is hashed:
// a text at the same place is not always the same text.
TEST_F(SqliteDatabaseTest, KeptStatementsAnswerTheTextTheyAreGiven)
{
    for (const char* name : {"a", "b", "c"})
        db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES (?)"), {QLatin1String(name)});
    auto firstName = [this](const QString& sql) {
        SqliteResultSet rs = db.executeQuery(sql);
        return rs.next() ? rs.stringForColumnIndex(0) : QString();
    };

    // Two texts over the same characters, one longer than the other.
    static const char16_t characters[] = u"SELECT name FROM t ORDER BY id DESC";
    const QString whole = QString::fromRawData(reinterpret_cast<const QChar*>(characters),
                                               qsizetype(std::size(characters) - 1));
    const QString start = QString::fromRawData(whole.constData(), whole.indexOf(QStringLiteral(" ORDER")));
    EXPECT_EQ(firstName(start), "a");
    EXPECT_EQ(firstName(whole), "c");
    EXPECT_EQ(firstName(start), "a");

    // A text made afresh for every use, gone after it: the next one may be given the same
    // memory, with other characters of the same length.
    for (const char* name : {"b", "c", "a", "b"}) {
        const QString sql = QStringLiteral("SELECT name FROM t WHERE name = '%1'").arg(QLatin1String(name));
        EXPECT_EQ(firstName(sql), name);
    }

    // The same characters in another place find the kept statement and its answer.
    const QString copied(whole.constData(), whole.size());
    EXPECT_EQ(firstName(copied), "c");
    // Found by its text, the statement is kept under the copy's place from then on: every text
    // still finds its own answer, the copy again, and the texts over the first characters.
    EXPECT_EQ(firstName(copied), "c");
    EXPECT_EQ(firstName(start), "a");
    EXPECT_EQ(firstName(whole), "c");
    for (int round = 0; round < 3; ++round) {
        const QString again = QStringLiteral("SELECT name FROM t ORDER BY id");
        EXPECT_EQ(firstName(again), "a");
        EXPECT_EQ(firstName(QString(again.constData(), again.size())), "a");
    }
}

// A read remembered with a table's stamp stays valid only while nothing may have written that
// table: a write declared to touch another table alone leaves it, and every other kind of write,
// a rollback, or a declared write that reached further (a trigger) changes it.
TEST_F(SqliteDatabaseTest, ATableStampChangesWithEveryWriteThatMayHaveReachedTheTable)
{
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE other (id INTEGER PRIMARY KEY, note TEXT)")));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE log (id INTEGER PRIMARY KEY, note TEXT)")));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TRIGGER logged AFTER INSERT ON log BEGIN "
                                                "INSERT INTO t(name) VALUES ('from the trigger'); END")));
    const QString t = QStringLiteral("t");
    struct Case {
        const char* what;
        std::function<void()> write;
        bool tChanges;
        bool otherChanges;
    };
    const std::vector<Case> cases{
        {"a write declared for the other table",
         [&] { db.executeUpdateOf(QStringLiteral("other"), QStringLiteral("INSERT INTO other(note) VALUES ('a')")); },
         false, true},
        {"a declared write that changed nothing",
         [&] { db.executeUpdateOf(QStringLiteral("other"), QStringLiteral("DELETE FROM other WHERE id < 0")); }, false,
         true},
        {"a declared write whose trigger wrote the table",
         [&] { db.executeUpdateOf(QStringLiteral("log"), QStringLiteral("INSERT INTO log(note) VALUES ('b')")); }, true,
         true},
        {"a write declared for the table",
         [&] { db.executeUpdateOf(t, QStringLiteral("INSERT INTO t(name) VALUES ('c')")); }, true, false},
        {"an undeclared write elsewhere",
         [&] { db.executeUpdate(QStringLiteral("INSERT INTO other(note) VALUES ('d')")); }, true, true},
        {"a write made by a query",
         [&] { db.executeQuery(QStringLiteral("INSERT INTO other(note) VALUES ('e') RETURNING id")).next(); }, true,
         true},
        {"a transaction begun and committed around a write elsewhere",
         [&] {
             db.beginTransaction();
             db.executeUpdateOf(QStringLiteral("other"), QStringLiteral("INSERT INTO other(note) VALUES ('f')"));
             db.commit();
         },
         false, true},
        {"a write elsewhere rolled back",
         [&] {
             db.beginTransaction();
             db.executeUpdateOf(QStringLiteral("other"), QStringLiteral("INSERT INTO other(note) VALUES ('g')"));
             db.rollback();
         },
         true, true},
    };
    for (const Case& c : cases) {
        const SqliteDatabase::WriteStamp tBefore = db.writeStampOf(t);
        const SqliteDatabase::WriteStamp otherBefore = db.writeStampOf(QStringLiteral("other"));
        const SqliteDatabase::WriteStamp anyBefore = db.writeStamp();
        c.write();
        EXPECT_EQ(!(db.writeStampOf(t) == tBefore), c.tChanges) << c.what;
        EXPECT_EQ(!(db.writeStampOf(QStringLiteral("other")) == otherBefore), c.otherChanges) << c.what;
        EXPECT_FALSE(db.writeStamp() == anyBefore) << c.what;
    }
}

// A transaction that only reads leaves the stamps as they were, so reads remembered before it
// stay good; a write made inside one still counts.
TEST_F(SqliteDatabaseTest, AReadTransactionChangesNoStampButAWriteInsideItDoes)
{
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('a')")));
    const SqliteDatabase::WriteStamp before = db.writeStamp();
    ASSERT_TRUE(db.beginReadTransaction());
    EXPECT_TRUE(db.inTransaction());
    EXPECT_TRUE(db.executeQuery(QStringLiteral("SELECT name FROM t")).next());
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(db.writeStamp() == before);

    ASSERT_TRUE(db.beginReadTransaction());
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('b')")));
    ASSERT_TRUE(db.commit());
    EXPECT_FALSE(db.writeStamp() == before);
}

TEST_F(SqliteDatabaseTest, ResultSetOutlivingItsConnectionStaysReadable)
{
    db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('kept')"));
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT name FROM t"));
    ASSERT_TRUE(rs.next());
    db.close();
    EXPECT_EQ(rs.stringForColumnIndex(0), "kept");
    rs.close();

    ASSERT_TRUE(db.open());
    SqliteResultSet reopened = db.executeQuery(QStringLiteral("SELECT name FROM t"));
    ASSERT_TRUE(reopened.next());
    EXPECT_EQ(reopened.stringForColumnIndex(0), "kept");
}

TEST(SqliteQueueTest, TransactionsCommitOrRollBack)
{
    SqliteQueue queue(TestEnvironment::homePath() + QStringLiteral("/queue.sqlite"));
    queue.inDatabase([](SqliteDatabase& db) { db.executeUpdate(QStringLiteral("CREATE TABLE k (v TEXT)")); });
    queue.inTransaction([](SqliteDatabase& db, bool&) {
        db.executeUpdate(QStringLiteral("INSERT INTO k VALUES (?)"), {QStringLiteral("kept")});
    });
    queue.inTransaction([](SqliteDatabase& db, bool& rollback) {
        db.executeUpdate(QStringLiteral("INSERT INTO k VALUES (?)"), {QStringLiteral("dropped")});
        rollback = true;
    });
    queue.close();  // the next block opens the file again
    QStringList values;
    queue.inDatabase([&](SqliteDatabase& db) {
        SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT v FROM k"));
        while (rs.next())
            values.append(rs.stringForColumn(QStringLiteral("v")));
    });
    EXPECT_EQ(values, QStringList{QStringLiteral("kept")});
}

TEST(SqliteQueueTest, BlocksFromManyThreadsRunOneAtATime)
{
    SqliteQueue queue(TestEnvironment::homePath() + QStringLiteral("/serial.sqlite"));
    queue.inDatabase([](SqliteDatabase& db) { db.executeUpdate(QStringLiteral("CREATE TABLE n (v INTEGER)")); });
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(QThread::create([&] {
            for (int i = 0; i < 25; ++i) {
                queue.inTransaction([&](SqliteDatabase& db, bool&) {
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    db.executeUpdate(QStringLiteral("INSERT INTO n VALUES (?)"), {i});
                    inside.fetch_sub(1);
                });
            }
        }));
        threads.back()->start();
    }
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    EXPECT_FALSE(overlapped);
    int rows = 0;
    queue.inDatabase([&](SqliteDatabase& db) {
        SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT count(*) FROM n"));
        rs.next();
        rows = rs.intForColumnIndex(0);
    });
    EXPECT_EQ(rows, 100);
}

} // namespace

namespace {

int synchronousSetting(SqliteDatabase& db)
{
    SqliteResultSet rs = db.executeQuery(QStringLiteral("PRAGMA synchronous"));
    return rs.next() ? rs.intForColumnIndex(0) : -1;
}

} // namespace

// A commit to the disk waits for it, whatever the connection's own setting, and the commits after
// it keep that setting: a write-ahead log that waits for nothing, as the app's store runs.
TEST_F(SqliteDatabaseTest, ATransactionToTheDiskWaitsForItAndLeavesTheSettingAsItWas)
{
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("PRAGMA journal_mode=WAL")));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL")));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('log begun')")));

    for (const bool keep : {true, false}) {
        const long long before = diskWaits();
        ASSERT_TRUE(db.beginTransactionToTheDisk());
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('weighed')")));
        ASSERT_TRUE(keep ? db.commit() : db.rollback());
        if (keep)
            EXPECT_GE(diskWaits() - before, 1) << "the commit is on the disk";
        EXPECT_EQ(synchronousSetting(db), 1) << (keep ? "after a commit" : "after a rollback");

        const long long plain = diskWaits();
        ASSERT_TRUE(db.beginTransaction());
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('marked')")));
        ASSERT_TRUE(db.commit());
        EXPECT_EQ(diskWaits() - plain, 0) << "other commits wait for nothing";
    }
    SqliteResultSet rs = db.executeQuery(QStringLiteral("SELECT count(*) FROM t WHERE name = 'weighed'"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.intForColumnIndex(0), 1);
    rs.close();

    // The setting is asked anew at every transaction: one the connection changed meanwhile is the
    // one brought back.
    for (const int own : {0, 3, 1, 1, 2, 0}) {
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("PRAGMA synchronous=%1").arg(own)));
        ASSERT_TRUE(db.beginTransactionToTheDisk());
        EXPECT_EQ(synchronousSetting(db), 2) << "during the transaction, over " << own;
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(name) VALUES ('again')")));
        ASSERT_TRUE(db.commit());
        EXPECT_EQ(synchronousSetting(db), own);
    }
}
