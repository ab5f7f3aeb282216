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
