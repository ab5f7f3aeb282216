#include "SeedContent.h"

#include "DevServerDatabase.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>

#include <iterator>

namespace {

bool runAll(DevServerDatabase& database, std::initializer_list<const char*> statements)
{
    bool done = true;
    for (const char* statement : statements)
        done = database.execute(QString::fromUtf8(statement)) && done;
    return done;
}

struct Banner
{
    const char* title;
    const char* text;
    bool linked;
};
const Banner kBanners[] = {
    {"体脂秤新品上市", "八项身体数据，一站看清：体重、体脂率、肌肉、水分、骨量、内脏脂肪、基础代谢和身体年龄。", true},
    {"21天健康计划", "", false},
    {"加入健康圈子", "和朋友一起测量、打卡、分享，坚持更容易。", true},
};

struct Article
{
    const char* title;
    const char* createdAt;
    const char* paragraphs[3];
};
const Article kArticles[] = {
    {"春天怎样减脂",
     "2026-12-01",
     {"春天气温回升，身体代谢加快，是减脂的好时机。",
      "早餐吃好，午餐吃饱，晚餐七分饱；多吃蔬菜和优质蛋白，少喝含糖饮料。",
      "每周至少三次、每次三十分钟的有氧运动，再配合两次力量训练，效果更稳定。"}},
    {"读懂你的体脂率",
     "2026-11-20",
     {"体脂率是身体脂肪重量占体重的比例，比体重更能说明胖瘦。",
      "成年男性体脂率一般在10%到20%之间，成年女性在20%到30%之间为宜。",
      "同一时间、同样状态下测量，才能看出体脂率真实的变化。"}},
};

QString escaped(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

QByteArray page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                          "<body>\n<h2>%1</h2>\n%2</body></html>\n")
        .arg(title, body)
        .toUtf8();
}

} // namespace

namespace SeedContent {

bool seedCommunity(DevServerDatabase& database)
{
    return runAll(database, {
        "INSERT OR IGNORE INTO community_clubs (id, name, club_type, description, avatar, is_column) VALUES (9001, '晨跑俱乐部', 0, '每天早上一起跑五公里', '', 0),"
        " (9002, '健康管理中心', 1, '专业的体重管理机构', '', 0),"
        " (9101, '体脂秤玩家', 0, '交流体脂秤的使用心得', '', 1), (9102, '减脂食谱', 0, '分享低脂又好吃的食谱', '', 1)",
        "INSERT OR IGNORE INTO community_experts (id, name, star_rating, avatar) VALUES (9501, '王营养师', 8.5, ''), (9502, '李教练', 7.0, '')",
        // The counts are what the marks below add up to; the replies count them from the marks.
        "INSERT OR IGNORE INTO community_topics (id, club_id, author_id, author_name, content, like_count,"
        " collect_count, review_count, created_at) VALUES"
        " (9601, 9001, 9501, '王营养师', '早餐吃好，一天不饿', 4, 2, 0, '2026-12-01 08:00:00'),"
        " (9602, 9001, 9502, '李教练', '跑前热身十分钟', 2, 1, 2, '2026-12-02 07:30:00'),"
        " (9603, 9002, 9501, '王营养师', '晚饭七分饱', 1, 0, 1, '2026-12-03 19:00:00')",
    });
}

bool seedCircles(DevServerDatabase& database)
{
    return runAll(database, {
        "INSERT OR IGNORE INTO community_clubs (id, name, club_type, description, avatar, is_column) VALUES (9201, '瑜伽晨练', 0, '每周三次，一起拉伸', '', 0),"
        " (9202, '营养学院', 1, '营养师带你吃得明白', '', 0), (9203, '闭门训练营', 0, '只收老队员', '', 0),"
        " (9204, '私享会', 0, '成员之间的小圈子', '', 0)",
        "INSERT OR IGNORE INTO circle_profiles VALUES (9001, 'C9001', 1, '', '', '', '', ''),"
        " (9002, 'J9002', 2, '', '加入前请确认愿意向中心开放你的测量数据。', '张老师', '010-62345678', '北京市海淀区'),"
        " (9201, 'C9201', 2, '', '', '', '', ''),"
        " (9202, 'J9202', 1, '', '加入即可收到营养师的每周建议。', '刘老师', '021-51234567', '上海市徐汇区'),"
        " (9203, 'C9203', 3, '', '', '', '', ''), (9204, 'C9204', 4, '', '', '', '', '')",
    });
}

bool seedExperts(DevServerDatabase& database)
{
    bool done = runAll(database, {
        "INSERT OR IGNORE INTO community_experts (id, name, star_rating, avatar) VALUES (9503, '赵管理师', 9.0, ''), (9504, '孙老师', 6.5, ''),"
        " (9505, '周教练', 8.0, ''), (9506, '吴营养师', 5.5, '')",
        "INSERT OR IGNORE INTO expert_profiles VALUES"
        " (9501, 1, 9002, '高级公共营养师', '十年体重管理经验', 9, 8, 9, 88),"
        " (9502, 2, 9002, '国家级健身教练', '擅长减脂训练', 7, 9, 8, 95),"
        " (9503, 3, 9002, '健康管理师二级', '慢病人群饮食调理', 8, 8, 8, 70),"
        " (9504, 4, 9002, '瑜伽联盟认证', '八年瑜伽教学', 6, 7, 6, 60),"
        " (9505, 2, 9001, '体能教练', '马拉松训练', 8, 7, 7, 80),"
        " (9506, 1, 9001, '营养师', '孕期营养', 5, 6, 5, 50)",
    });
    // Reviews have no key of their own: only an empty table gets them.
    if (database.row(QStringLiteral("SELECT COUNT(*) AS n FROM expert_reviews")).value(QStringLiteral("n")).toInt() == 0)
        done = runAll(database, {"INSERT INTO expert_reviews (expert_id, reviewer, star_ratings, content) VALUES"
                                 " (9501, '小林', 10, '食谱很实用，一个月瘦了三公斤'), (9501, '阿杰', 8, '回复很及时'),"
                                 " (9502, '跑步的猫', 9, '训练计划循序渐进')"})
               && done;
    return done;
}

bool seedTopicMarks(DevServerDatabase& database)
{
    return runAll(database, {
        "INSERT OR IGNORE INTO community_topic_likes (topic_id, user_id, liked_at) VALUES (9601, 9502, '2026-12-01 09:00:00'),"
        " (9601, 9503, '2026-12-01 09:10:00'), (9601, 9504, '2026-12-01 10:00:00'), (9601, 9505, '2026-12-02 08:00:00'),"
        " (9602, 9501, '2026-12-02 08:00:00'), (9602, 9505, '2026-12-02 09:00:00'), (9603, 9502, '2026-12-03 20:00:00')",
        "INSERT OR IGNORE INTO community_topic_collects (topic_id, user_id, collected_at) VALUES (9601, 9503, '2026-12-01 09:10:00'),"
        " (9601, 9506, '2026-12-01 12:00:00'), (9602, 9501, '2026-12-02 08:05:00')",
        "INSERT OR IGNORE INTO community_topic_reviews (id, topic_id, re_id, re_id_second, user_id, content, topic_to,"
        " created_at) VALUES"
        " (9701, 9602, 0, 0, 9505, '动态拉伸比静态拉伸更适合跑前', 0, '2026-12-02 08:10:00'),"
        " (9702, 9602, 9701, 9701, 9502, '对，先活动开关节', 9505, '2026-12-02 08:30:00'),"
        " (9703, 9603, 0, 0, 9506, '晚饭吃得早一点也有帮助', 0, '2026-12-03 20:10:00')",
    });
}

QJsonArray banners(const QString& baseUrl)
{
    QJsonArray list;
    for (int i = 0; i < int(std::size(kBanners)); ++i) {
        const int number = i + 1;
        list.append(QJsonObject{
            {QStringLiteral("file_url"), baseUrl + picturePath + QStringLiteral("community-banner-%1.png").arg(number)},
            {QStringLiteral("link_url"), kBanners[i].linked ? baseUrl + bannerPath + QString::number(number) : QString()}});
    }
    return list;
}

QJsonArray articles(const QString& baseUrl)
{
    QJsonArray list;
    for (int i = 0; i < int(std::size(kArticles)); ++i) {
        const int number = i + 1;
        list.append(QJsonObject{
            {QStringLiteral("title"), QString::fromUtf8(kArticles[i].title)},
            {QStringLiteral("created_at"), QString::fromUtf8(kArticles[i].createdAt)},
            {QStringLiteral("img_url"), baseUrl + picturePath + QStringLiteral("community-article-%1.png").arg(number)},
            {QStringLiteral("link_url"), baseUrl + articlePath + QString::number(number)}});
    }
    return list;
}

std::optional<QByteArray> articlePage(int number, const QString& baseUrl)
{
    if (number < 1 || number > int(std::size(kArticles)))
        return std::nullopt;
    const Article& article = kArticles[number - 1];
    QString body = QStringLiteral("<p><font color=\"#999999\">%1</font></p>\n<p><img src=\"%2\" width=\"180\" height=\"100\"></p>\n")
                       .arg(escaped(article.createdAt),
                            baseUrl + picturePath + QStringLiteral("community-article-%1.png").arg(number));
    for (const char* paragraph : article.paragraphs)
        body += QStringLiteral("<p>%1</p>\n").arg(escaped(paragraph));
    return page(escaped(article.title), body);
}

std::optional<QByteArray> bannerPage(int number, const QString& baseUrl)
{
    if (number < 1 || number > int(std::size(kBanners)) || !kBanners[number - 1].linked)
        return std::nullopt;
    const Banner& banner = kBanners[number - 1];
    return page(escaped(banner.title),
                QStringLiteral("<p><img src=\"%1\" width=\"300\" height=\"94\"></p>\n<p>%2</p>\n")
                    .arg(baseUrl + picturePath + QStringLiteral("community-banner-%1.png").arg(number), escaped(banner.text)));
}

std::optional<QByteArray> picture(const QString& name)
{
    // Only the plain names of the pictures the content names; no path reaches the resources.
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9-]{1,64}\\.png$"));
    if (!plainName.match(name).hasMatch())
        return std::nullopt;
    QFile file(QStringLiteral(":/devserver/content/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace SeedContent
