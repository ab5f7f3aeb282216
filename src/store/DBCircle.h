#pragma once

#include "community/rules/Circle.h"
#include "store/RelationTable.h"

// The account's circles, one row per club id, written from server dictionaries or from the
// circle records of the relation list (which name the member count "club_member_count").
class DBCircle : private RelationTable
{
public:
    DBCircle();

    static Circle circleFromDictionary(const QVariantMap& dic);
    static QVariantList paramsWithOutNullValue(const Circle& circle);
    bool checkClubRepeatabilityWithclubId(const QVariant& clubId) const;
    void saveCircleInfo(const QVariantMap& dic);
    void updateCircleInfo(const QVariantMap& dic);
    // The server's whole list: those not on it are deleted, the others saved, in one transaction.
    void saveCircleList(const QList<Circle>& circles);
    QList<Circle> getAllCircles() const;
    void deleteCircleWithCircleId(const QString& clubId);
    void deleteCircleWithArrayCircleId(const QVariantList& circles);

private:
    // The row's texts, column by column.
    static void rowOf(const Circle& circle, Row& row);
};
