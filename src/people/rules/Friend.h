#pragma once

#include "community/rules/User.h"

// A friend of the account: a community user with a profile.
class Friend : public User
{
public:
    Friend() = default;
    explicit Friend(const QVariantMap& dic);

    const QString& userName() const { return m_userName; }
    void setUserName(const QString& v) { m_userName = v; }
    const QString& birthday() const { return m_birthday; }
    void setBirthday(const QString& v) { m_birthday = v; }
    int height() const { return m_height; }  // cm
    void setHeight(int v) { m_height = v; }
    const QString& email() const { return m_email; }
    void setEmail(const QString& v) { m_email = v; }
    const QString& phone() const { return m_phone; }
    void setPhone(const QString& v) { m_phone = v; }
    const QString& sign() const { return m_sign; }
    void setSign(const QString& v) { m_sign = v; }
    const QString& remark() const { return m_remark; }
    void setRemark(const QString& v) { m_remark = v; }
    int waistline() const { return m_waistline; }  // cm
    void setWaistline(int v) { m_waistline = v; }
    int hip() const { return m_hip; }  // cm
    void setHip(int v) { m_hip = v; }
    const QString& usernameIm() const { return m_usernameIm; }
    void setUsernameIm(const QString& v) { m_usernameIm = v; }

private:
    QString m_userName;
    QString m_birthday;
    int m_height = 0;
    QString m_email;
    QString m_phone;
    QString m_sign;
    QString m_remark;
    int m_waistline = 0;
    int m_hip = 0;
    QString m_usernameIm;
};
