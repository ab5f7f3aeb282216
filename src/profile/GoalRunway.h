#pragma once

#include <QSizeF>
#include <QString>

// Where the goal screen's runway picture puts the runner and the start weight, and which
// progress text it shows. Weights are decimal texts; every above/below decision compares them
// in their zero-padded form ("061.5"), which orders 0.0 to 999.9 kg like the numbers.
class GoalRunway
{
public:
    enum class Runner { Idle, Far, Near, Reached };

    struct Picture {
        Runner runner = Runner::Idle;
        double runnerX = 30;        // centre
        double startLabelX = 30;    // centre; the start label is empty without a goal
        bool flagShown = true;
        QString progressKey;        // localisation key, empty for no text
    };

    // Centre x on the runway for a distance in kilograms from the goal: the last kilogram spans
    // 40.8 points, the four before it 10.2 each, every further one 32.64, never left of x 30.
    static double centreX(double distanceKg);
    // "5.0" -> "005.0", "61.5" -> "061.5"; other lengths stay as they are.
    static QString comparisonForm(const QString& weight);
    // Leading padding of the comparison form removed again: "00" first, else "0".
    static QString withoutPadding(const QString& weight);

    // The picture as the screen opens. `goalWeight` is the whole-kilogram goal ("0" or empty
    // for none), the others weight texts as stored.
    static Picture build(const QString& goalWeight, const QString& currentWeight, const QString& startWeight,
                         bool oldVersionGoal);
    // After a save: the new goal starts at the current weight; there is no reached state.
    static Picture refresh(const QString& goalWeight, const QString& currentWeight);

    static QString imageName(Runner runner);
    static QSizeF imageSize(Runner runner);
    // How far above the runway's top edge the runner's centre sits.
    static double heightAboveRunway(Runner runner);
};
