// Record identifiers and the JSON text of bulk uploads.
#include "api/QuenvarClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NullMarker.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(GetUUID, IsTenCapitalLettersAndTheRoundedUnixTime)
{
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1436000000600LL, QTimeZone::utc()));
    const QString first = QuenvarClient::sharedClient()->getUUID();
    const QString second = QuenvarClient::sharedClient()->getUUID();

    const QRegularExpression form(QStringLiteral("^[A-Z]{10}1436000001$"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), 20);
}

TEST(ToJson, WritesPrettyJsonOfDictionariesAndArrays)
{
    const QVariantMap upload{{QStringLiteral("measurements"),
                              QVariantList{QVariantMap{{QStringLiteral("weight"), QStringLiteral("60.5")},
                                                       {QStringLiteral("id"), 3}}}}};
    const QString text = QuenvarClient::sharedClient()->ToJson(upload);
    EXPECT_TRUE(text.contains(u'\n'));
    EXPECT_EQ(Json::parse(text.toUtf8()), (QVariantMap{{QStringLiteral("measurements"),
                                                        QVariantList{QVariantMap{{QStringLiteral("weight"), QStringLiteral("60.5")},
                                                                                 {QStringLiteral("id"), qint64(3)}}}}}));
    EXPECT_EQ(Json::parse(QuenvarClient::sharedClient()->ToJson(QVariantList{QStringLiteral("中")}).toUtf8()),
              QVariantList{QStringLiteral("中")});
}

TEST(ToJson, AnswersNothingForWhatJsonCannotHold)
{
    const QuenvarClient* client = QuenvarClient::sharedClient();
    EXPECT_TRUE(client->ToJson(QStringLiteral("text")).isNull());
    EXPECT_TRUE(client->ToJson(QVariant()).isNull());
    EXPECT_TRUE(client->ToJson(QVariantMap{{QStringLiteral("d"), QDate(2015, 7, 1)}}).isNull());
    EXPECT_TRUE(client->ToJson(QVariantList{QVariant()}).isNull());
    EXPECT_TRUE(client->ToJson(QVariantList{qInf()}).isNull());
    EXPECT_FALSE(client->ToJson(QVariantList{NullMarker::value(), true}).isNull());
}
