#pragma once

#include "community/rules/User.h"

#include <optional>

// A circle (club) with its settings and the signed-in user's standing in it; its avatar is the
// circle's picture.
class Circle : public User
{
public:
    Circle() = default;
    explicit Circle(const QVariantMap& dic);

    const QString& clubId() const { return m_clubId; }
    void setClubId(const QString& v) { m_clubId = v; }
    const QString& clubName() const { return m_clubName; }
    void setClubName(const QString& v) { m_clubName = v; }
    int memberCount() const { return m_memberCount; }
    void setMemberCount(int v) { m_memberCount = v; }
    const QString& clubCode() const { return m_clubCode; }
    void setClubCode(const QString& v) { m_clubCode = v; }
    // 0 made by a user, otherwise an institution's circle.
    int clubType() const { return m_clubType; }
    void setClubType(int v) { m_clubType = v; }
    const QString& circleDescription() const { return m_circleDescription; }
    void setCircleDescription(const QString& v) { m_circleDescription = v; }
    // 1 anyone may join, 2 by request, 3 no joining, 4 not public.
    int circlePurview() const { return m_circlePurview; }
    void setCirclePurview(int v) { m_circlePurview = v; }
    // 1 not joined, 2 or 3 request pending, 4 member.
    int circleStatus() const { return m_circleStatus; }
    void setCircleStatus(int v) { m_circleStatus = v; }
    const QVariantMap& premisePurview() const { return m_premisePurview; }
    void setPremisePurview(const QVariantMap& v) { m_premisePurview = v; }
    const QString& premiseContent() const { return m_premiseContent; }
    void setPremiseContent(const QString& v) { m_premiseContent = v; }
    int topicCount() const { return m_topicCount; }
    void setTopicCount(int v) { m_topicCount = v; }
    const QVariantList& imgList() const { return m_imgList; }
    void setImgList(const QVariantList& v) { m_imgList = v; }
    const QString& contact() const { return m_contact; }
    void setContact(const QString& v) { m_contact = v; }
    const QString& address() const { return m_address; }
    void setAddress(const QString& v) { m_address = v; }
    const QString& tel() const { return m_tel; }
    void setTel(const QString& v) { m_tel = v; }
    const QString& map() const { return m_map; }
    void setMap(const QString& v) { m_map = v; }
    const QString& backImages() const { return m_backImages; }
    void setBackImages(const QString& v) { m_backImages = v; }
    // 1 when the signed-in user made the circle.
    int manageFlag() const { return m_manageFlag; }
    void setManageFlag(int v) { m_manageFlag = v; }
    const QString& usernameIm() const { return m_usernameIm; }
    void setUsernameIm(const QString& v) { m_usernameIm = v; }
    // -1: the details page offers neither joining nor permission settings.
    int clubCategoryId() const { return m_clubCategoryId; }
    void setClubCategoryId(int v) { m_clubCategoryId = v; }
    const std::optional<User>& creator() const { return m_creator; }
    void setCreator(const std::optional<User>& v) { m_creator = v; }
    // The declaration again, null (not empty) when the server sent none.
    const QString& clubDescription() const { return m_clubDescription; }
    void setClubDescription(const QString& v) { m_clubDescription = v; }

    // The dictionary the circle pages are opened with (the keys it was read from).
    QVariantMap toDic() const;

private:
    QString m_clubId;
    QString m_clubName;
    int m_memberCount = 0;
    QString m_clubCode;
    int m_clubType = 0;
    QString m_circleDescription;
    int m_circlePurview = 0;
    int m_circleStatus = 0;
    QVariantMap m_premisePurview;
    QString m_premiseContent;
    int m_topicCount = 0;
    QVariantList m_imgList;
    QString m_contact;
    QString m_address;
    QString m_tel;
    QString m_map;
    QString m_backImages;
    int m_manageFlag = 0;
    QString m_usernameIm;
    int m_clubCategoryId = 0;
    std::optional<User> m_creator;
    QString m_clubDescription;
};
