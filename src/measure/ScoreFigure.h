#pragma once

#include <QPointF>
#include <QString>

// What the middle of the result circle shows: the health score, or a baby's weight, split into
// the big whole part with its point and the small decimals with the unit.
struct ScoreFigure
{
    enum class Middle { Score, NoScore, BabyWeight, BabyWithoutWeight };

    double figure = 0;
    QString text;      // "%.1f" of the score; the shared weight text for a baby
    QString left;      // whole part and the point: "85."
    QString decimals;  // "7"
    QString score;     // the score kept with the measurement: left + decimals, "0" without fat-rate score
    QString right;     // decimals and the unit: "7分", "35kg"
    Middle middle = Middle::Score;

    // The mean of the three scores; a fat-rate score of 0 means there is no score to show.
    static ScoreFigure forScores(double bmiScore, double weightScore, double fatRateScore);
    static ScoreFigure forBaby(double weightKg);

    bool labelsShown() const { return middle == Middle::Score || middle == Middle::BabyWeight; }
    int leftFontSize(bool fourInch) const;
    int rightFontSize(bool fourInch) const;
    // Label centres; the figure itself, not its rounded text, picks the narrower pair below 10.
    QPointF leftCentre(double circleCentreY) const;
    QPointF rightCentre(double circleCentreY) const;
};
