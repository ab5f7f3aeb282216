#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// A community account built from a server dictionary: an ordinary user, a health expert or a
// circle's own account. A missing key, a JSON null or a value of the wrong kind gives the
// field's default.
class User
{
public:
    User() = default;
    explicit User(const QVariantMap& dic);

    const QString& userId() const { return m_userId; }
    void setUserId(const QString& v) { m_userId = v; }
    const QString& accountName() const { return m_accountName; }
    void setAccountName(const QString& v) { m_accountName = v; }
    const QString& avatar() const { return m_avatar; }
    void setAvatar(const QString& v) { m_avatar = v; }
    const QString& categoryIco() const { return m_categoryIco; }
    void setCategoryIco(const QString& v) { m_categoryIco = v; }
    // 0 ordinary user, 1 health expert, 2 a circle's account.
    int roleType() const { return m_roleType; }
    void setRoleType(int v) { m_roleType = v; }
    int userStatus() const { return m_userStatus; }
    void setUserStatus(int v) { m_userStatus = v; }
    // 0 female, any other value male.
    int gender() const { return m_gender; }
    void setGender(int v) { m_gender = v; }

private:
    QString m_userId;
    QString m_accountName;
    QString m_avatar;
    QString m_categoryIco;
    int m_roleType = 0;
    int m_userStatus = 0;
    int m_gender = 0;
};
