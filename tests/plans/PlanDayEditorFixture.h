#pragma once

#include "PlanScreenFixture.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "plans/EditFitnessMethodViewController.h"
#include "plans/HealthRotaryWheel.h"
#include "ui/CalorieEntryPanel.h"

#include "support/Finger.h"

// The plan day editor opened on today's plan day with the given records, at a time of day.
class PlanDayEditorFixture : public PlanScreenFixture
{
protected:
    static QVariantMap meal(const char* key, int planned)
    {
        return {{QLatin1String(key), QVariantMap{{"expect_intake_value", planned}, {"value", planned}}}};
    }
    // The nine entries of a plan day; breakfast, lunch and dinner allow `mainMeal` each.
    static QVariantList planDay(int mainMeal = 300)
    {
        return {QVariantMap{{"measurement", QVariantMap{}}}, meal("breakfast", mainMeal), meal("morning_tea", 50),
                meal("lunch", mainMeal),                     meal("afternoon_tea", 50),   meal("dinner", mainMeal),
                meal("supper", 50),                          meal("aerobic", 200),         meal("anaerobic", 100)};
    }
    static QVariantMap food(const char* name, int kcal, int foodId = 35, int dataId = 0)
    {
        return {{"name", QString::fromUtf8(name)}, {"calorie", QString::number(kcal)}, {"food_id", QString::number(foodId)},
                {"intake_value", "150"}, {"data_id", QString::number(dataId)}};
    }
    static QVariantMap quick(const char* name, int kcal, int dataId)
    {
        return {{"name", QString::fromUtf8(name)}, {"calorie", QString::number(kcal)}, {"food_id", "0"},
                {"data_id", QString::number(dataId)}};
    }
    static QVariantList lists(const QVariantList& breakfast = {}, int kind = 0)
    {
        QVariantList days;
        for (int list = 0; list < 8; ++list)
            days.append(QVariant(list == kind ? breakfast : QVariantList{}));
        return days;
    }

    EditFitnessMethodViewController* openEditor(const QVariantList& days, QTime time = QTime(7, 30), int height = 568,
                                                const QVariantList& plan = planDay(), int fromControllerType = 0)
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), time));
        editor = open<EditFitnessMethodViewController>(QStringLiteral("EditFitnessMethodViewController"),
                                                       {{"planDetailsArray", plan},
                                                        {"daysValueArray", days},
                                                        {"weightArray", QVariantList{QVariantMap{{"weight", "69.8"}}}},
                                                        {"daysValueID", "31"},
                                                        {"fromControllerType", fromControllerType}},
                                                       height);
        return editor;
    }
    QWidget* named(const char* name) const { return TestUi::findWidget(editor, QLatin1String(name)); }
    QString text(const char* name) const { return TestUi::text(named(name)); }
    QColor howmuchColour() const { return named("howmuch")->palette().color(QPalette::Text); }
    QString unitPicture() const { return named("unitImage")->property("imageName").toString(); }
    TableViewCell* row(int index) const { return editor->tableView()->cellForRow({0, index}); }
    QString rowName(int index) const { return TestUi::text(TestUi::findWidget(row(index), "dietOrSportNameLabel")); }
    QString rowEnergy(int index) const { return TestUi::text(TestUi::findWidget(row(index), "calorieValueLabel")); }
    QVariantList list(int index) const { return editor->daysValueArray().value(index).toList(); }
    // A lift of the finger on the wheel where it stands.
    void liftOnWheel() { Finger::tapAt(editor->wheel(), QPoint(editor->wheel()->width() / 2, 10)); }
    static void useKilojoules() { UserDefaults::standard().setObject(QStringLiteral("kj"), QStringLiteral("heatQuantityUnit")); }

    QPointer<EditFitnessMethodViewController> editor;
};
