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

} // namespace
