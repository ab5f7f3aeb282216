#pragma once

#include <QString>
#include <QVariant>

// The ranking line under the rings, as the measuring screen is asked to show it.
struct RankingText
{
    enum Type { Ranking = 0, WaitWhileRanking = 1, NetworkFailure = 2, Visitor = 3 };

    double ranking = 0;
    int age = 0;
    double fatRate = 0;
    int type = Ranking;

    // The ranking percent left / total x 100 in single precision as "%.1f"; a null QString
    // unless the total is above 0 (no ranking can be made of it).
    static QString percentText(const QVariant& left, const QVariant& total);
    // The same in double precision.
    static QString percentTextInDouble(const QVariant& left, const QVariant& total);

    bool operator==(const RankingText& other) const
    {
        return ranking == other.ranking && age == other.age && fatRate == other.fatRate && type == other.type;
    }
};
