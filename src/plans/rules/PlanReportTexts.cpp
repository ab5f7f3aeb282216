#include "PlanReportTexts.h"

#include "platform/foundation/NumberText.h"

namespace PlanReportTexts {

QString stageTitle(int phaseType, bool goalReached)
{
    if (phaseType == 1)
        return QStringLiteral("第一阶段：坚持");
    if (phaseType == 2)
        return QStringLiteral("第二阶段：持续");
    return QStringLiteral("计划完成：") + (goalReached ? QStringLiteral("目标达成") : QStringLiteral("目标未达成"));
}

QString closingText(int phaseType, bool stageWentWell, bool goalReached)
{
    if (phaseType == 1 || phaseType == 2)
        return stageWentWell ? QStringLiteral("恭喜您！本周您完成了所有计划，将为接下来的任务打好良好的基础")
                             : QStringLiteral("您偷懒了吗？没关系，接下来一定要坚持了！每一天坚持将是形成良好习惯的最重要因素！");
    return goalReached ? QStringLiteral("恭喜您，在您的努力与坚持下，我们终于完成了目标。完成21天变型记不是结束，仅仅是一个开始！"
                                        "良好习惯的稳定，必须经过90天的坚持，让我们进入下一个健康旅程重新开始迎接更大的挑战吧！")
                       : QStringLiteral("目标没有达到，可能存在很多因素，不过您的努力与坚持助你开始接受良好的习惯了，只要养成良好的习惯"
                                        "一定可以在下一次完美的完成计划，让我们重新开始吧！");
}

CompletionBar completionBar(const QRectF& barFrame, int completedDays, int stageLength)
{
    CompletionBar bar;
    const double width = stageLength > 0 ? barFrame.width() * completedDays / stageLength : 0;
    bar.completed = QRectF(barFrame.x(), barFrame.y(), width, barFrame.height());
    double labelX = bar.completed.right() - 12;
    // At 20 of 21 the label would cover the bar's rounded end.
    if (completedDays == 20 && stageLength == 21)
        labelX -= 6;
    bar.dayLabel = QRectF(labelX, barFrame.y() - 2, 24, 24);
    bar.dayText = NumberText::format("%.0f", double(completedDays)) + QStringLiteral("天");
    return bar;
}

} // namespace PlanReportTexts
