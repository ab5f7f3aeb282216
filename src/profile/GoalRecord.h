#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// The current user's goal as the goal screen reads it from the User row, the texts of its two
// rows, and the request a save sends. A goal weight of "0", "0.0" or empty means no goal.
class GoalRecord
{
public:
    QString goalWeight = QStringLiteral("0");  // whole kilograms
    QString goalDate;                         // "yyyy-MM-dd", empty without a goal
    QString startWeight;                      // the weight when the goal was set
    bool oldVersionGoal = false;              // stored without a start weight

    // `row` is the User row, `currentWeight` the newest measurement's weight text.
    static GoalRecord fromUserRow(const QVariantMap& row, const QString& currentWeight);

    // Detail of the weight row (localised).
    static QString weightDetail(const QString& goalWeight);
    // Detail of the date row: reached, none, passed, or the date with the days still to go.
    static QString dateDetail(const QString& goalDate, bool goalReached, const QDate& today);
    // Whole days from today to the date; 0 when the text is no date.
    static int daysFromToday(const QString& goalDate, const QDate& today);

    // The current user's record with the goal added, the start weight set to the current
    // weight ("%.1f") and the owner's session key.
    static QVariantMap saveParams(const QVariantMap& currentUser, const QString& weightGoal, const QString& goalDate,
                                  const QString& currentWeight, const QString& sessionKey);
};
