#include "reports/ReportScore.h"

namespace ReportScore {

Band bandFor(double score, bool male)
{
    const QColor red(255, 0, 0);
    const QColor yellow(232, 215, 132);
    const QColor cyan(11, 236, 232);
    const QColor green(85, 193, 50);
    const QString prefix = QStringLiteral("AnalysisReportViewController_");
    if (score == 0)
        return {red, prefix + QStringLiteral("noScale")};
    if (score < 60)
        return {red, prefix + QStringLiteral("sobadBody")};
    if (score < 70)
        return {yellow, prefix + QStringLiteral("normalBody")};
    if (score < 80)
        return {yellow, prefix + (male ? QStringLiteral("justsosoBody_male") : QStringLiteral("justsosoBody_female"))};
    if (score < 90)
        return {cyan, prefix + (male ? QStringLiteral("fineBody_male") : QStringLiteral("fineBody_female"))};
    if (score < 95)
        return {green, prefix + QStringLiteral("GodLikeBody")};
    return {green, prefix + QStringLiteral("HollyShitBody")};
}

Split split(const QString& score)
{
    const QString text = score == QLatin1String("0") ? QStringLiteral("0.0") : score;
    return {text.left(3), text.mid(3)};
}

} // namespace ReportScore
