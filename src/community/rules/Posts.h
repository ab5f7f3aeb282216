#pragma once

#include "community/rules/User.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

// One post (topic) of the community, built from a topic dictionary of the server. Reading its
// time fields gives how long ago they were ("刚刚", "3分钟前"), worked out at every read.
class Posts
{
public:
    static constexpr int maximumImages = 9;

    Posts() = default;
    explicit Posts(const QVariantMap& dic);

    // Null when the server sent none.
    const QString& topicId() const { return m_topicId; }
    void setTopicId(const QString& v) { m_topicId = v; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& v) { m_title = v; }
    const QString& clubId() const { return m_clubId; }
    void setClubId(const QString& v) { m_clubId = v; }
    const QString& clubName() const { return m_clubName; }
    void setClubName(const QString& v) { m_clubName = v; }
    const QString& content() const { return m_content; }
    void setContent(const QString& v) { m_content = v; }
    int contentCompleteFlag() const { return m_contentCompleteFlag; }
    void setContentCompleteFlag(int v) { m_contentCompleteFlag = v; }
    // How long ago, cut to whole minutes, hours and days.
    QString createdAt() const;
    QString updatedAt() const;
    void setCreatedAt(const QString& stamp) { m_createdAt = stamp; }
    void setUpdatedAt(const QString& stamp) { m_updatedAt = stamp; }
    // The stamps as received.
    const QString& getNormalCreatedAt() const { return m_createdAt; }
    const QString& getNormalUpdateAt() const { return m_updatedAt; }
    int likeCount() const { return m_likeCount; }
    void setLikeCount(int v) { m_likeCount = v; }
    int likeFlag() const { return m_likeFlag; }
    void setLikeFlag(int v) { m_likeFlag = v; }
    int reviewCount() const { return m_reviewCount; }
    void setReviewCount(int v) { m_reviewCount = v; }
    int collectCount() const { return m_collectCount; }
    void setCollectCount(int v) { m_collectCount = v; }
    int collectFlag() const { return m_collectFlag; }
    void setCollectFlag(int v) { m_collectFlag = v; }
    double score() const { return m_score; }
    void setScore(double v) { m_score = v; }
    int hot() const { return m_hot; }
    void setHot(int v) { m_hot = v; }
    int essence() const { return m_essence; }
    void setEssence(int v) { m_essence = v; }
    int top() const { return m_top; }
    void setTop(int v) { m_top = v; }
    int imgFlag() const { return m_imgFlag; }
    void setImgFlag(int v) { m_imgFlag = v; }
    // Pictures ("thumb", "enlarge"); absent when the server sent none.
    const std::optional<QVariantList>& imageList() const { return m_imageList; }
    // Keeps at most the first nine.
    void setImageList(const std::optional<QVariantList>& list);
    // Liking, collecting and reviewing are offered only at 0 or -1.
    int topicFlag() const { return m_topicFlag; }
    void setTopicFlag(int v) { m_topicFlag = v; }
    // 1: a shared measurement.
    int topicType() const { return m_topicType; }
    void setTopicType(int v) { m_topicType = v; }
    const QString& measurementId() const { return m_measurementId; }
    void setMeasurementId(const QString& v) { m_measurementId = v; }
    const std::optional<QVariantList>& likeList() const { return m_likeList; }
    void setLikeList(const std::optional<QVariantList>& v) { m_likeList = v; }
    const std::optional<QVariantList>& reviewList() const { return m_reviewList; }
    void setReviewList(const std::optional<QVariantList>& v) { m_reviewList = v; }
    const std::optional<User>& user() const { return m_user; }
    void setUser(const std::optional<User>& v) { m_user = v; }
    // Set by the lists: 1 shows the delete button, 0 hides the circle name.
    int delFlag() const { return m_delFlag; }
    void setDelFlag(int v) { m_delFlag = v; }
    int clubNameFlag() const { return m_clubNameFlag; }
    void setClubNameFlag(int v) { m_clubNameFlag = v; }

private:
    QString m_topicId;
    QString m_title;
    QString m_clubId;
    QString m_clubName;
    QString m_content;
    int m_contentCompleteFlag = 0;
    QString m_createdAt;
    QString m_updatedAt;
    int m_likeCount = 0;
    int m_likeFlag = 0;
    int m_reviewCount = 0;
    int m_collectCount = 0;
    int m_collectFlag = 0;
    double m_score = 0;
    int m_hot = 0;
    int m_essence = 0;
    int m_top = 0;
    int m_imgFlag = 0;
    std::optional<QVariantList> m_imageList;
    int m_topicFlag = 0;
    int m_topicType = 0;
    QString m_measurementId;
    std::optional<QVariantList> m_likeList;
    std::optional<QVariantList> m_reviewList;
    std::optional<User> m_user;
    int m_delFlag = 0;
    int m_clubNameFlag = 1;
};
