#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The start page's choices: the plans and professions it offers, the captions of what was
// chosen, the check before a start and the page's height as its lists open.
namespace PlanStartForm {

constexpr int maxPlans = 5;
constexpr int maxProfessions = 4;
constexpr int planRowHeight = 40;
constexpr int professionRowHeight = 50;
// What an open list adds to the page.
constexpr int openListHeight = 220;

// The entries offered: the first five plans, the first four professions; what is not a
// dictionary counts as an empty entry.
QList<QVariantMap> offeredPlans(const QVariantList& plans);
QList<QVariantMap> offeredProfessions(const QVariantList& professions);

// "A 减脂塑形 " for the plan's row in the list, "A、减脂塑形" once chosen.
QString planRowText(int index, const QVariantMap& plan);
QString chosenPlanCaption(int index, const QVariantMap& plan);
// The base measurement the chooser handed back ("weight", "fatRate"): "体重60.5kg，脂肪22.3%".
QString baseMeasurementCaption(const QVariantMap& choice);
// Its server id as "%d".
QString measurementId(const QVariantMap& choice);

// The first missing choice's message; empty when the plan may be started.
QString startRefusal(const QString& planId, const QString& professionId, const QString& measurementId);

int contentHeight(bool planListOpen, bool professionListOpen);

// The new plan's first day from a start reply; nothing when "user_plan" holds no entry.
std::optional<QString> startedPlanDate(const QVariantMap& reply);

} // namespace PlanStartForm
