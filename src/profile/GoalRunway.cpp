#include "profile/GoalRunway.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLeftEnd = 30;
constexpr double kReachedX = 274.8;

float weightOf(const QString& text)
{
    return NumberText::floatValue(text);
}

bool hasGoal(const QString& goalWeight)
{
    return !goalWeight.isEmpty() && NumberText::intValue(goalWeight) != 0;
}

GoalRunway::Runner runnerFor(float distance)
{
    return distance > 5 ? GoalRunway::Runner::Far : GoalRunway::Runner::Near;
}

} // namespace

double GoalRunway::centreX(double d)
{
    if (d <= 1)
        return 275 - 40.8 * d;
    if (d <= 5)
        return 234.2 - 40.8 * (d - 1) / 4;
    return std::max(kLeftEnd, 193.4 - 32.64 * (d - 5));
}

QString GoalRunway::comparisonForm(const QString& weight)
{
    if (weight.size() == 3)
        return QStringLiteral("00") + weight;
    if (weight.size() == 4)
        return QStringLiteral("0") + weight;
    return weight;
}

QString GoalRunway::withoutPadding(const QString& weight)
{
    if (weight.startsWith(QLatin1String("00")))
        return weight.mid(2);
    if (weight.startsWith(QLatin1Char('0')))
        return weight.mid(1);
    return weight;
}

GoalRunway::Picture GoalRunway::build(const QString& goalWeight, const QString& currentWeight,
                                      const QString& startWeight, bool oldVersionGoal)
{
    Picture picture;
    if (!hasGoal(goalWeight))
        return picture;
    const QString goal = comparisonForm(goalWeight + QStringLiteral(".0"));
    const QString current = comparisonForm(currentWeight);
    const QString start = comparisonForm(startWeight);
    const float goalKg = weightOf(goal);
    picture.startLabelX = centreX(std::fabs(weightOf(start) - goalKg));

    const bool losing = start > goal;
    const float distance = losing ? weightOf(current) - goalKg : goalKg - weightOf(current);
    picture.runner = runnerFor(distance);
    picture.runnerX = centreX(distance);

    const bool reached = losing ? current <= goal : current >= goal;
    if (reached) {
        picture.runner = Runner::Reached;
        picture.runnerX = kReachedX;
        picture.flagShown = false;
        picture.progressKey = QStringLiteral("SetGoalViewController_goalOverOld");
    } else if (current == start) {
        picture.progressKey = QStringLiteral("SetGoalViewController_noProcess");
    } else {
        const bool closer = losing ? current < start : current > start;
        picture.progressKey = closer ? QStringLiteral("SetGoalViewController_nearProcess")
                                     : QStringLiteral("SetGoalViewController_farProcess");
    }
    if (oldVersionGoal)
        picture.progressKey.clear();
    return picture;
}

GoalRunway::Picture GoalRunway::refresh(const QString& goalWeight, const QString& currentWeight)
{
    Picture picture;
    const QString goal = comparisonForm(goalWeight + QStringLiteral(".0"));
    const QString current = comparisonForm(currentWeight);
    const float distance = current > goal ? weightOf(current) - weightOf(goal) : weightOf(goal) - weightOf(current);
    picture.runner = runnerFor(distance);
    picture.runnerX = centreX(distance);
    picture.startLabelX = picture.runnerX;
    return picture;
}

QString GoalRunway::imageName(Runner runner)
{
    switch (runner) {
    case Runner::Near:
        return QStringLiteral("setGoal_sprint.png");
    case Runner::Reached:
        return QStringLiteral("setGoal_success.png");
    case Runner::Idle:
    case Runner::Far:
        break;
    }
    return QStringLiteral("setGoal_run.png");
}

QSizeF GoalRunway::imageSize(Runner runner)
{
    return runner == Runner::Near ? QSizeF(38, 32) : QSizeF(26, 40);
}

double GoalRunway::heightAboveRunway(Runner runner)
{
    return runner == Runner::Near ? 16 : 20;
}
