#include "PostsScreenFixture.h"

void PostsScreenFixture::useSmallScreen()
{
    useScreenHeight(480);
}

QString PostsScreenFixture::field(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return pair.second;
    return QString();
}

bool PostsScreenFixture::hasField(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return true;
    return false;
}

void PostsScreenFixture::answerList(const QVariantMap& data, int delayMilliseconds)
{
    answer("GET", kListPath, data, delayMilliseconds);
}

QVariantMap PostsScreenFixture::topic(int index)
{
    return {{"topic_id", 900 + index},
            {"content", QStringLiteral("今天跑了%1公里").arg(index + 3)},
            {"club_name", "晨跑"},
            {"like_count", 5},
            {"like_flag", 0},
            {"collect_count", 3},
            {"collect_flag", 0},
            {"review_count", 0},
            {"created_at", "2015-03-30 11:00:00"},
            {"updated_at", QStringLiteral("2015-03-30 11:%1:00").arg(50 - index, 2, 10, QChar('0'))},
            {"user_info", QVariantMap{{"user_id", 40 + index}, {"account_name", "跑者"}, {"gender", 1}}}};
}

QVariantMap PostsScreenFixture::page(const QList<QVariantMap>& topics, int pageNumber)
{
    QVariantList list;
    for (const QVariantMap& t : topics)
        list << t;
    return {{"topic_list", list}, {"page", pageNumber}};
}
