#pragma once

#include "community/rules/HealthExpert.h"
#include "store/RelationTable.h"

// The health experts the account follows, one row per server user id.
class DBHealthExpert : private RelationTable
{
public:
    DBHealthExpert();

    static QVariantList paramsWithOutNullValue(const HealthExpert& expert);
    bool checkExpertRepeatabilityWithExpertId(const QVariant& userId) const;
    void saveHealthExpertInfo(const QVariantMap& dic);
    void updateHealthExpertInfo(const QVariantMap& dic);
    QList<HealthExpert> getAllHealthExperts() const;
    void deleteHealthExpertWithHealthExpertId(const QString& userId);
    void deleteHealthExpertWithArrayHealthExpertId(const QVariantList& experts);
};
