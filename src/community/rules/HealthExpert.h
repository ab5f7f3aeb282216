#pragma once

#include "community/rules/User.h"

// A health expert: a user with a star rating (10 is full) and a chat account.
class HealthExpert : public User
{
public:
    HealthExpert() = default;
    explicit HealthExpert(const QVariantMap& dic);

    double starRating() const { return m_starRating; }
    void setStarRating(double v) { m_starRating = v; }
    const QString& usernameIm() const { return m_usernameIm; }
    void setUsernameIm(const QString& v) { m_usernameIm = v; }

private:
    double m_starRating = 0;
    QString m_usernameIm;
};
