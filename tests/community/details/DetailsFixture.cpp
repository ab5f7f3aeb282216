#include "DetailsFixture.h"

#include "platform/foundation/AppSettings.h"
#include "platform/kit/ScreenProfile.h"

void DetailsFixture::SetUp()
{
    SignedInScreenFixture::SetUp();
    AppSettings::set(QStringLiteral("cloud-upload"), server->url(kUploadPath));
}

void DetailsFixture::pushOnOpener(ViewController* screen, int height)
{
    ScreenProfile::setHeight(height);
    SignedInScreenFixture::pushOnOpener(screen);
}

void DetailsFixture::answerUploads(const QList<int>& failing)
{
    answer("GET", kTokenPath, QVariantMap{{"uptoken", "t0k3n"}});
    server->on("POST", kUploadPath, [this, failing](const RecordedRequest&) {
        const int n = ++uploads;
        if (failing.contains(n))
            return ScriptedReply::json(QVariantMap{{"error", "bad"}}, 500);
        return ScriptedReply::json(QVariantMap{{"key", QStringLiteral("key%1").arg(n)}});
    });
}

QVariantMap DetailsFixture::review(int id, int reId, int topicTo)
{
    QVariantMap r{{"id", id},
                  {"user_id", 100 + id},
                  {"account_name", QStringLiteral("读者%1").arg(id)},
                  {"role_type", 0},
                  {"content", QStringLiteral("第%1条评论").arg(id)},
                  {"created_at", "2026-12-14 10:00:00"}};
    if (reId) {
        r.insert("re_id", reId);
        r.insert("topic_to", topicTo);
        r.insert("topic_to_name", QStringLiteral("读者%1").arg(topicTo - 100));
        r.insert("topic_to_role_type", 0);
    }
    return r;
}

QVariantList DetailsFixture::thread(int first, int replies)
{
    QVariantList t{QVariant(review(first))};
    for (int i = 1; i <= replies; ++i)
        t.append(review(first + i, first, 100 + first + i - 1));
    return t;
}

QVariantMap DetailsFixture::postDic(const QVariantList& threads, const QVariantList& likes)
{
    return {{"topic_id", 900},
            {"content", "今天跑了五公里，www.example.com 有路线"},
            {"like_count", likes.size()},
            {"like_flag", 0},
            {"collect_count", 3},
            {"review_count", 12},
            {"created_at", "2026-12-14 09:00:00"},
            {"user_info", QVariantMap{{"user_id", 40}, {"account_name", "跑者"}}},
            {"review_list", threads},
            {"like_list", likes}};
}
