#include "CommunityFixture.h"

#include "community/ZazAzozuvMainViewController.h"

#include "api/ReplyEnvelope.h"

void CommunityFixture::SetUp()
{
    SignedInScreenFixture::SetUp();
    answer(kRelationPath, QVariantMap{{"group_names", QVariantList()}});
}

ZazAzozuvMainViewController* CommunityFixture::showHome()
{
    auto* home = new ZazAzozuvMainViewController;
    showAsRoot(home);
    return home;
}

QString CommunityFixture::queryValue(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return pair.second;
    return QString();
}

void CommunityFixture::answer(const QString& path, const QVariant& data, int delayMilliseconds)
{
    SignedInScreenFixture::answer("GET", path, data, delayMilliseconds);
}

void CommunityFixture::refuse(const QString& path, const QString& message, int code)
{
    SignedInScreenFixture::refuse("GET", path, message, code);
}

QVariantMap CommunityFixture::circleDic(int index, int clubType)
{
    return {{"club_id", 500 + index},
            {"club_name", QStringLiteral("圈子%1").arg(index)},
            {"member_count", 10 + index},
            {"club_type", clubType},
            {"description", QStringLiteral("第%1个圈子的宣言").arg(index)}};
}

QVariantMap CommunityFixture::topicDic(int index)
{
    return {{"topic_id", 900 + index},
            {"content", QStringLiteral("今天跑了%1公里").arg(index + 3)},
            {"club_name", "晨跑"},
            {"like_count", index == 0 ? 12345 : 0},
            {"like_flag", index == 0 ? 1 : 0},
            {"collect_count", 3},
            {"review_count", 7},
            {"created_at", "2015-03-30 11:00:00"},
            {"user_info", QVariantMap{{"user_id", 40 + index}, {"account_name", "跑者"}, {"gender", index}}}};
}

QVariantMap CommunityFixture::homeData(int banners, int circles, int columns)
{
    QVariantList ads;
    for (int i = 0; i < banners; ++i)
        ads << QVariantMap{{"file_url", QStringLiteral("http://127.0.0.1:1/banner%1.png").arg(i)},
                           {"link_url", i == 1 ? QString("") : QStringLiteral("http://example.com/ad%1").arg(i)}};
    QVariantList clubs;
    for (int i = 0; i < circles; ++i)
        clubs << circleDic(i, i % 2);
    QVariantList bbs;
    for (int i = 0; i < columns; ++i)
        bbs << QVariantMap{{"club_id", 700 + i},
                           {"club_name", QStringLiteral("专栏%1").arg(i)},
                           {"description", QStringLiteral("体脂秤的使用心得%1").arg(i)},
                           {"avatar", ""}};
    const QVariantList articles{
        QVariantMap{{"title", "春天怎样减脂"}, {"created_at", "2015-03-28"}, {"img_url", ""},
                    {"link_url", "http://127.0.0.1:1/article0"}},
        QVariantMap{{"title", "体脂率是什么"}, {"created_at", "2015-03-20"}, {"img_url", ""},
                    {"link_url", "javascript:alert(1)"}}};
    return {{"ad_url", ads}, {"rafu", articles}, {"my_club", clubs}, {"my_expert", QVariantList()}, {"my_bbs", bbs}};
}
