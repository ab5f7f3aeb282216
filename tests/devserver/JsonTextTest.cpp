#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Every text the writer may meet, in the bytes Qt's own writer gives for it.
TEST(JsonTextTest, TextsAndNumbersAreWrittenAsQtsWriterWritesThem)
{
    const QStringList texts{QString(),
                            QStringLiteral("plain"),
                            QStringLiteral("引号\"与反斜杠\\"),
                            QStringLiteral("行\n回车\r制表\t退格\b换页\f"),
                            QStringLiteral("控制\x01\x1f\x7f"),
                            QStringLiteral("</script> & 'single' /斜线/"),
                            QStringLiteral("表情 😀 与 \u2028 分隔"),
                            QString(QChar(0))};
    const QList<qint64> numbers{0, -1, 7, 2147483648LL, -9007199254740991LL, 9007199254740991LL};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        JsonText written;
        written.beginArray();
        written.text(text);
        written.utf8Text(text.toUtf8());
        written.endArray();
        EXPECT_EQ(written.take().toStdString(), QJsonDocument(QJsonArray{text, text}).toJson(QJsonDocument::Compact).toStdString());
    }
    for (const qint64 number : numbers) {
        JsonText written;
        written.beginArray();
        written.number(number);
        written.endArray();
        EXPECT_EQ(written.take().toStdString(), QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact).toStdString());
    }
}

// Texts are scanned a word of eight bytes at a time: a byte that needs an escape, and one that
// only looks like it might, at each place of the first words and across their edges; and one
// writer filled past the room it starts with.
TEST(JsonTextTest, EveryPlaceOfATextIsEscapedAsQtsWriterEscapesIt)
{
    const QStringList marks{QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("\n"), QStringLiteral("\x01"),
                            QStringLiteral("\x1f"), QStringLiteral(" "), QStringLiteral("!"), QStringLiteral("\x7f"),
                            QStringLiteral("é"), QStringLiteral("引"), QStringLiteral("😀")};
    JsonText together;
    QJsonArray expected;
    together.beginArray();
    for (const QString& mark : marks) {
        for (int place = 0; place < 20; ++place) {
            const QString text = QString(place, QLatin1Char('a')) + mark + QString(19 - place, QLatin1Char('b')) + mark;
            SCOPED_TRACE(text.toStdString());
            JsonText written;
            written.beginArray();
            written.utf8Text(text.toUtf8());
            written.number(place);
            written.endArray();
            EXPECT_EQ(written.take().toStdString(),
                      QJsonDocument(QJsonArray{text, place}).toJson(QJsonDocument::Compact).toStdString());
            together.utf8Text(text.toUtf8());
            expected.append(text);
        }
    }
    together.endArray();
    EXPECT_EQ(together.take().toStdString(), QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString());
}

TEST(JsonTextTest, NestedObjectsAndArraysAreSeparatedAsQtsWriterSeparatesThem)
{
    JsonText written;
    written.beginObject();
    written.key(QLatin1StringView("a"));
    written.beginArray();
    written.beginArray();
    written.endArray();
    written.beginObject();
    written.endObject();
    written.beginObject();
    written.field(QLatin1StringView("x"), 1);
    written.textField(QLatin1StringView("y"), u"二");
    written.endObject();
    written.endArray();
    written.key(QLatin1StringView("b"));
    written.json("{\"c\":[3]}");
    written.field(QLatin1StringView("d"), 4);
    written.endObject();
    const QJsonObject expected{{"a", QJsonArray{QJsonArray{}, QJsonObject{}, QJsonObject{{"x", 1}, {"y", QStringLiteral("二")}}}},
                               {"b", QJsonObject{{"c", QJsonArray{3}}}},
                               {"d", 4}};
    EXPECT_EQ(written.take().toStdString(), QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString());
}

// An answer's few fields around its long list, the list first, between or last, with values of
// every kind: the same bytes as the whole object written by Qt.
TEST(JsonTextTest, AnObjectWithAMemberWrittenAlreadyKeepsTheKeysInOrder)
{
    const QJsonArray list{QJsonObject{{"topic_id", 7}, {"content", QStringLiteral("好")}}, QJsonObject{}};
    const QJsonObject kinds{{"avatar", QStringLiteral("http://127.0.0.1:9/files/a.png")},
                            {"black_images", QString()},
                            {"fans_count", 3},
                            {"is_member", true},
                            {"nothing", QJsonValue::Null},
                            {"ratio", 0.5},
                            {"big", 9007199254740991LL},
                            {"club", QJsonObject{{"name", QStringLiteral("圈\"子\"")}, {"tags", QJsonArray{1, "二"}}}},
                            {"zz_last", -1}};
    for (const QString& name : {QStringLiteral("a_first"), QStringLiteral("page"), QStringLiteral("topic_list"),
                                QStringLiteral("zzz_after_all")}) {
        for (const QJsonObject& fields : {QJsonObject(), kinds, QJsonObject{{"page", 2}}}) {
            SCOPED_TRACE(name.toStdString() + " among " + QJsonDocument(fields).toJson(QJsonDocument::Compact).toStdString());
            QJsonObject whole = fields;
            whole.insert(name, list);
            JsonText written;
            written.objectWith(fields, QLatin1StringView(name.toLatin1()), QJsonDocument(list).toJson(QJsonDocument::Compact));
            EXPECT_EQ(written.take().toStdString(), QJsonDocument(whole).toJson(QJsonDocument::Compact).toStdString());
        }
    }
}

} // namespace
