#include "PlanCalendar.h"

PlanCalendar::PlanCalendar(const QDate& firstDay, const QVariantList& records) : m_firstDay(firstDay)
{
    for (const PlanStepRecord& record : PlanSteps::fromList(records))
        m_records[record.position - 1] = record;
}

QString PlanCalendar::key(int index) const
{
    return date(index).toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<PlanStepRecord> PlanCalendar::record(int index) const
{
    if (index < 0 || index >= PlanStepRecord::kPlanDays)
        return std::nullopt;
    return m_records[index];
}

PlanCalendar::DayState PlanCalendar::state(int index, const QDate& today) const
{
    const QDate day = date(index);
    if (day < today)
        return DayState::Past;
    return day == today ? DayState::Today : DayState::Future;
}

bool PlanCalendar::isDone(int index) const
{
    const std::optional<PlanStepRecord> day = record(index);
    return day && day->isDone();
}

int PlanCalendar::offset() const
{
    return m_firstDay.isValid() ? m_firstDay.dayOfWeek() % 7 : 0;
}

PlanCalendar::Cell PlanCalendar::cell(int index) const
{
    const int position = offset() + index;
    return {position / 7, position % 7};
}

namespace PlanCalendarRules {

int planAge(const QDate& firstDay, const QDate& today)
{
    return int(firstDay.daysTo(today));
}

Tap tap(int index, const QDate& firstDay, const QDate& today)
{
    const int sinceDay = int(firstDay.addDays(index).daysTo(today));
    if (sinceDay <= -2)
        return {Tap::Action::Refuse, 0};
    if (sinceDay <= 0)
        return {Tap::Action::LoadDay, 0};
    const int age = planAge(firstDay, today);
    if (age >= 21)
        return {Tap::Action::Report, 3};
    const int stagesOver = age / 7;  // 0, 1 or 2
    const int stageOfDay = index / 7 + 1;
    if (stageOfDay <= stagesOver)
        return {Tap::Action::Report, stageOfDay};
    return {Tap::Action::LoadDay, 0};
}

Description description(int planAge, bool goalReached)
{
    if (planAge < 0)
        return {0, QStringLiteral("    21天变型记将会在您开启计划的次日开始执行，您现在可以点击上面日期表的第一天查看详细计划，"
                                  "计划执行后您可以点击上面日期表当天进行热量记录，也可以点击后一天查看详细计划。"
                                  "每天早上记得测量一下记录您身体的变化哦！")};
    if (planAge <= 6)
        return {0, QStringLiteral("我们进入了第一个阶段\n    在这个阶段，坚持是最重要的，只要我们坚持下去，就踏出迈向胜利的第一步了，"
                                  "我们需要不时的提醒自己，按照计划来执行。这个阶段对形成良好的习惯至关重要。")};
    if (planAge <= 13)
        return {0, QStringLiteral("我们进入了第二个阶段\n    在这个阶段，我们不能掉以轻心，持续执行，我们身体已经开始接受我们的计划了。"
                                  "这个阶段我们仍然会有不自然、不舒服的感觉，但是持续下去，我们就能进入新的境界了。")};
    if (planAge <= 20)
        return {1, QStringLiteral("我们进入了最后一个阶段了\n    完成这个阶段，我们就上了一个新台阶了。\n良好的习惯已经初步形成了。")};
    if (goalReached)
        return {1, QStringLiteral("    恭喜您，在您的努力下，我们终于完成了目标。完成21天变型记不是结束，仅仅是一个开始！"
                                  "让我们进入下一个健康旅程吧！")};
    return {1, QStringLiteral("    目标没有达到，可能存在很多因素，不过我们养成良好的习惯一定可以在下一次完美的完成计划，"
                              "让我们重新开始吧！")};
}

bool isOver(int planAge)
{
    return planAge >= 21;
}

QString quitOrFinishTitle(int planAge)
{
    return isOver(planAge) ? QStringLiteral("启动新计划") : QStringLiteral("退出计划");
}

} // namespace PlanCalendarRules
