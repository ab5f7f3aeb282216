#include "community/rules/CommentDraft.h"
#include "community/rules/CommentText.h"

#include <gtest/gtest.h>

TEST(CommentRulesTest, LimitNeverSplitsACharacter)
{
    const QString face = QString::fromUtf8("😀");
    const QString full = QString(140, 'a');
    EXPECT_EQ(CommentText::cutToLimit(full + "b"), full);
    EXPECT_EQ(CommentText::cutToLimit(QString(139, 'a') + face), QString(139, 'a'));  // 141 units
    EXPECT_EQ(CommentText::cutToLimit(QString(138, 'a') + face), QString(138, 'a') + face);
    EXPECT_EQ(CommentText::appendEmoji(QString(138, 'a'), face), QString(138, 'a') + face);
    EXPECT_FALSE(CommentText::appendEmoji(QString(139, 'a'), face).has_value());
}

TEST(CommentRulesTest, DeleteRemovesWholeCharacters)
{
    const QStringList faces{QString::fromUtf8("😀"), QString::fromUtf8("😂")};
    const struct {
        QString text, expected;
    } cases[] = {
        {"ab" + faces[0], "ab"},
        {"ab", "a"},
        {"", ""},
        {"a" + QString::fromUtf8("🐙"), "a"},  // not a panel face, still removed whole
        {QString::fromUtf8("中文"), QString::fromUtf8("中")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommentText::deleteLast(c.text, faces), c.expected) << c.text.toStdString();
}

TEST(CommentRulesTest, DraftsBelongToTheirTarget)
{
    const CommentTarget post{"t1", ""};
    const CommentTarget review5{"t1", "r5"};
    const CommentTarget review6{"t1", "r6"};
    const CommentTarget otherPost{"t2", ""};

    CommentDraft draft;
    EXPECT_FALSE(draft.offerFor(post).has_value());

    draft.keep(review5, "回复草稿", QVariant());
    EXPECT_EQ(draft.offerFor(review5)->content, "回复草稿");
    EXPECT_FALSE(draft.offerFor(review6).has_value());
    EXPECT_FALSE(draft.offerFor(post).has_value());

    draft.keep(review6, "", QVariant());  // an empty close keeps the older draft
    EXPECT_EQ(draft.offerFor(review5)->content, "回复草稿");

    draft.keep(review5, "", QVariant(42));  // a picture alone keeps the text of the same target
    EXPECT_EQ(draft.offerFor(review5)->content, "回复草稿");
    EXPECT_EQ(draft.offerFor(review5)->picture, QVariant(42));

    draft.keep(otherPost, "", QVariant(7));  // another target starts afresh
    EXPECT_EQ(draft.offerFor(otherPost)->content, "");
    EXPECT_FALSE(draft.offerFor(review5).has_value());

    draft.clearFor(post);  // a send to another target leaves the draft
    EXPECT_TRUE(draft.offerFor(otherPost).has_value());
    draft.clearFor(otherPost);
    EXPECT_FALSE(draft.offerFor(otherPost).has_value());
}
