#pragma once

#include "DevServerDatabase.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

// The 21-day plans the dev server keeps per user: the running one (at most one) and the ended
// ones, each with its day records in the form of "details_step".
class PlanRecords
{
public:
    explicit PlanRecords(DevServerDatabase& database) : m_database(database) {}

    // The user's running plan row; empty when none runs.
    QVariantMap running(qint64 userId);
    // The plan row's days in day order, as "details_step" lists them, with what the owner's
    // diary recorded on each.
    QJsonArray steps(const QVariantMap& plan);
    // "plan", "profession", "plan_start_date", "intent_weight" and "details_step" of a plan row.
    QJsonObject summary(const QVariantMap& plan);

    static int planAge(const QVariantMap& plan, const QDate& today);

    // What a start offers: plans ("id", "intent") and professions ("id", "name", "description"),
    // ids from 1.
    static QJsonArray planChoices();
    static QJsonArray professionChoices();
    // The plan's name and planned weight loss; empty name for an unknown id.
    struct PlanChoice
    {
        QString name;
        double intentWeight = 0;
    };
    static PlanChoice planChoice(int id);
    static QString professionName(int id);

private:
    DevServerDatabase& m_database;
};
