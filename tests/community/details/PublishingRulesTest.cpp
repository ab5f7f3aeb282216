#include "community/rules/RemindPeopleList.h"
#include "community/rules/TopicPublication.h"

#include <gtest/gtest.h>

TEST(PublishingRulesTest, KeysFollowPictureOrderWhateverTheFinishOrder)
{
    TopicPublication publication;
    publication.resetPictures(3);
    ASSERT_TRUE(publication.begin());
    EXPECT_FALSE(publication.begin());
    const int attempt = publication.attempt();
    EXPECT_EQ(publication.uploadFinished(attempt, 2, "k3"), TopicPublication::Upload::Waiting);
    EXPECT_EQ(publication.uploadFinished(attempt, 0, "k1"), TopicPublication::Upload::Waiting);
    EXPECT_EQ(publication.uploadFinished(attempt, 1, "k2"), TopicPublication::Upload::AllUploaded);
    EXPECT_EQ(publication.imageList(), "k1,k2,k3");
    publication.startSaving();
    EXPECT_EQ(publication.uploadFinished(attempt, 1, "late"), TopicPublication::Upload::Ignored);
}

TEST(PublishingRulesTest, AFailedUploadIsRetriedAloneAndLateAnswersAreIgnored)
{
    TopicPublication publication;
    publication.resetPictures(3);
    publication.begin();
    const int first = publication.attempt();
    publication.uploadFinished(first, 0, "k1");
    EXPECT_EQ(publication.uploadFinished(first, 1, ""), TopicPublication::Upload::Failed);
    EXPECT_FALSE(publication.isRunning());

    // The failed attempt's last key arrives late: kept, but it does not move anything on.
    EXPECT_EQ(publication.uploadFinished(first, 2, "k3"), TopicPublication::Upload::Ignored);
    publication.begin();
    EXPECT_EQ(publication.missingPictures(), QList<int>({1}));
    const int second = publication.attempt();
    EXPECT_EQ(publication.uploadFinished(first, 1, "stale"), TopicPublication::Upload::Ignored);
    EXPECT_EQ(publication.uploadFinished(second, 1, "k2"), TopicPublication::Upload::AllUploaded);
    EXPECT_EQ(publication.imageList(), "k1,k2,k3");

    publication.resetPictures(2);  // a picture removed: every key goes
    EXPECT_EQ(publication.missingPictures(), QList<int>({0, 1}));
}

TEST(PublishingRulesTest, SaveParametersOnlyCarryWhatIsThere)
{
    const QVariantMap bare = TopicPublication::saveParameters("me", "9", "007", "  ", "", {});
    EXPECT_EQ(bare.value("content"), "  ");
    EXPECT_EQ(bare.value("club_id"), "007");
    EXPECT_FALSE(bare.contains("img_list"));
    EXPECT_FALSE(bare.contains("user_list"));

    const QVariantMap full = TopicPublication::saveParameters(
        "me", "9", "7", "t", "a,b", {QVariantMap{{"user_id", 5}}, QVariantMap{{"user_id", "12"}}});
    EXPECT_EQ(full.value("img_list"), "a,b");
    EXPECT_EQ(full.value("user_list"), "5,12");
}

TEST(PublishingRulesTest, RemindListGroupsMembersFirstAndMatchesIdsOfEitherKind)
{
    const QVariantMap reply{
        {"group_names",
         QVariantList{QVariant(QVariantList{QVariantMap{{"group_name", "好友"}},
                                            QVariantMap{{"user_id", 1}, {"is_club_flag", 0}},
                                            QVariantMap{{"user_id", "2"}, {"is_club_flag", 1}},
                                            QVariantMap{{"user_id", 3}, {"is_club_flag", "1"}}}),
                      QVariant(QVariantList{QVariantMap{{"group_name", "家人"}},
                                            QVariantMap{{"user_id", 4}, {"is_club_flag", 1}}})}},
        {"exist_flag", 0}};
    RemindPeopleList list(reply);
    EXPECT_EQ(list.sectionTitles(), QStringList({"好友", "家人"}));
    ASSERT_EQ(list.section(0).size(), 3);
    EXPECT_EQ(list.section(0).at(0).toMap().value("user_id"), "2");
    EXPECT_EQ(list.section(0).at(2).toMap().value("user_id"), 1);  // the non-member last

    list.markChosen({QVariantMap{{"user_id", 2}}, QVariantMap{{"user_id", "4"}}, QVariantMap{{"user_id", 99}}});
    list.toggle(0, 2);  // a non-member cannot be ticked
    list.toggle(0, 1);
    QStringList ids;
    for (const QVariant& p : list.chosen())
        ids << p.toMap().value("user_id").toString();
    EXPECT_EQ(ids, QStringList({"2", "3", "4"}));

    list.toggle(0, 0);
    list.toggle(0, 1);
    list.toggle(1, 0);
    EXPECT_TRUE(list.chosen().isEmpty());
}

TEST(PublishingRulesTest, EmptyRemindListExplainsItself)
{
    const struct {
        QVariant flag;
        const char* text;
    } cases[] = {{-1, "您还没有好友或者远程家人"},
                 {"-2", "您的好友不在该圈子内或者您未对好友开放查看话题的权限"},
                 {0, ""},
                 {QVariant(), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(RemindPeopleList::emptyListText(c.flag), QString::fromUtf8(c.text));
    EXPECT_TRUE(RemindPeopleList({{"group_names", QVariantList()}, {"exist_flag", -1}}).isEmpty());
}
