#include "measure/ScoreFigure.h"

#include "platform/foundation/NumberText.h"
#include "ui/CommonHelp.h"

namespace {

void split(ScoreFigure& f)
{
    const int point = f.text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? f.text : f.text.left(point);
    f.decimals = point < 0 ? QString() : f.text.mid(point + 1);
    f.left = whole + QLatin1Char('.');
}

} // namespace

ScoreFigure ScoreFigure::forScores(double bmiScore, double weightScore, double fatRateScore)
{
    ScoreFigure f;
    f.figure = (bmiScore + weightScore + fatRateScore) / 3;
    f.text = NumberText::oneDecimal(f.figure);
    split(f);
    f.right = f.decimals + QStringLiteral("分");
    const bool noScore = fatRateScore == 0;
    f.score = noScore ? QStringLiteral("0") : f.left + f.decimals;
    f.middle = noScore ? Middle::NoScore : Middle::Score;
    return f;
}

ScoreFigure ScoreFigure::forBaby(double weightKg)
{
    ScoreFigure f;
    f.figure = weightKg;
    f.text = CommonHelp::getStringWeightWithFloatWeight(weightKg);
    split(f);
    f.right = f.decimals + QStringLiteral("kg");
    f.score = QStringLiteral("0");
    f.middle = weightKg < 0.1 ? Middle::BabyWithoutWeight : Middle::BabyWeight;
    return f;
}

int ScoreFigure::leftFontSize(bool fourInch) const
{
    const bool two = decimals.size() >= 2;
    return fourInch ? (two ? 45 : 50) : (two ? 40 : 44);
}

int ScoreFigure::rightFontSize(bool fourInch) const
{
    const bool two = decimals.size() >= 2;
    return fourInch ? (two ? 25 : 30) : (two ? 20 : 24);
}

QPointF ScoreFigure::leftCentre(double circleCentreY) const
{
    return {figure >= 10 ? 164.0 : 176.0, circleCentreY};
}

QPointF ScoreFigure::rightCentre(double circleCentreY) const
{
    return {figure >= 10 ? 196.0 : 188.0, circleCentreY + 5};
}
