#include "community/rules/LikeNamesText.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

QVariantList likesNamed(const QStringList& names)
{
    QVariantList likes;
    for (int i = 0; i < names.size(); ++i)
        likes.append(QVariantMap{{"user_id", QString::number(i + 1)}, {"account_name", names.at(i)}});
    return likes;
}

QString accountName(const QVariantMap& like)
{
    return like.value("account_name").toString();
}

} // namespace

TEST(LikeNamesTextTest, NamesThenCount)
{
    const LikeNamesText three(likesNamed({"A", "B", "C"}), false, accountName);
    EXPECT_EQ(three.text(), QString::fromUtf8("A，B，C等3人点赞"));
    EXPECT_EQ(three.names(), QString::fromUtf8("A，B，C"));

    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QString("u%1").arg(i);
    const LikeNamesText folded(likesNamed(twenty), false, accountName);
    EXPECT_EQ(folded.shownCount(), 15);
    EXPECT_TRUE(folded.text().endsWith(QString::fromUtf8("u14等20人点赞")));
    EXPECT_EQ(LikeNamesText(likesNamed(twenty), true, accountName).shownCount(), 20);

    const LikeNamesText none(QVariantList(), false, accountName);
    EXPECT_TRUE(none.text().isEmpty());
}

TEST(LikeNamesTextTest, CaretsMapToNamesByTheirOwnRanges)
{
    // "甲，乙" holds the separator itself: still one name.
    const LikeNamesText text(likesNamed({"Ann", QString::fromUtf8("甲，乙"), "Bo"}), false, accountName);
    // Ann 0-3, "，" 3, 甲，乙 4-7, "，" 7, Bo 8-10, count from 10.
    const struct {
        int caret, name;
    } cases[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 1}, {8, 2}, {10, 2}, {11, -1}, {14, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(text.nameAtCaret(c.caret), c.name) << c.caret;
}
