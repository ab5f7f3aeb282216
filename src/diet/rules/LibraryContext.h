#pragma once

#include <QString>
#include <QStringList>

// What the diary or the plan-day editor tells the library through the preferences: which of the
// day's eight lists is being filled, the day's record id and the day's weight. Read at each use,
// never cached, since the opener may change them while library screens are open.
namespace LibraryContext {

// "dietAndSportsCurrentSelectedType": 1 to 6 the meals, 7 and 8 the two kinds of exercise; an
// unset key reads 0.
int currentSelectedType();
// More than 6: the sport library; else foods and dishes.
bool isSport(int selectedType);
bool isSport();
// "dietAndSportsCurrentRecordId" as an integer.
int currentRecordId();
// "kDietAndSportsCurrentDayWeight" as a float, 0 when unset.
float currentDayWeight();
// Writes it "%f" (six decimals) and synchronises; the opener reads the weight as it keeps it.
void keepCurrentDayWeight(double kilograms);

// "早餐" ... "宵夜", "有氧运动", "无氧运动" by list index 0 to 7; "" outside.
QString listLabel(int listIndex);
// The picker's first column: the six meals, or the two kinds of exercise.
QStringList pickerLabels(bool sport);
// "breakfast" ... "supper" for meals 0 to 5; "" outside.
QString mealCode(int meal);
// "aerobic" for kind 0, else "anaerobic".
QString sportCode(int kind);
// The request code of the current list ("breakfast" ... "anaerobic"; "" for other values).
QString currentRequestCode();

} // namespace LibraryContext
