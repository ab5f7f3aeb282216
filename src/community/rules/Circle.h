#pragma once

#include "community/rules/User.h"

// A circle (club); its avatar is the circle's picture.
class Circle : public User
{
public:
    Circle() = default;
    explicit Circle(const QVariantMap& dic);

    const QString& clubId() const { return m_clubId; }
    void setClubId(const QString& v) { m_clubId = v; }
    const QString& clubName() const { return m_clubName; }
    void setClubName(const QString& v) { m_clubName = v; }
    const QString& clubCode() const { return m_clubCode; }
    void setClubCode(const QString& v) { m_clubCode = v; }
    int memberCount() const { return m_memberCount; }
    void setMemberCount(int v) { m_memberCount = v; }
    int clubType() const { return m_clubType; }
    void setClubType(int v) { m_clubType = v; }
    const QString& usernameIm() const { return m_usernameIm; }
    void setUsernameIm(const QString& v) { m_usernameIm = v; }

private:
    QString m_clubId;
    QString m_clubName;
    QString m_clubCode;
    int m_memberCount = 0;
    int m_clubType = 0;
    QString m_usernameIm;
};
