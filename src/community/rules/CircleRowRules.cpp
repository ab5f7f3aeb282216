#include "community/rules/CircleRowRules.h"

namespace CircleRowRules {

namespace {

bool isPendingStanding(int status)
{
    return status == 2 || status == 3;
}

} // namespace

StandingButtonLook standingButton(const Circle& circle)
{
    StandingButtonLook look;
    switch (circle.circleStatus()) {
    case 1:
        look = {QStringLiteral("加入"), Tint::Red};
        break;
    case 2:
    case 3:
        look = {QStringLiteral("已请求"), Tint::Grey};
        break;
    case 4:
        look = {circle.manageFlag() == 1 ? QStringLiteral("已加入") : QStringLiteral("退出"), Tint::Grey};
        break;
    default:
        break;
    }
    if (circle.circlePurview() == 3)
        look.tint = Tint::Grey;
    return look;
}

Tint detailsButton(const Circle& circle)
{
    return circle.circlePurview() == 4 ? Tint::Grey : Tint::Green;
}

Tap standingTap(const Circle& circle)
{
    const int status = circle.circleStatus();
    if (isPendingStanding(status))
        return {Tap::Action::Refuse, pendingRequestText()};
    if (status == 1) {
        const int purview = circle.circlePurview();
        if (purview == 3 || purview == 4)
            return {Tap::Action::Refuse, closedToJoiningText()};
        return {Tap::Action::Join, QString()};
    }
    if (status == 4 && circle.manageFlag() == 1)
        return {Tap::Action::Refuse, makerStaysText()};
    if (status == 4)
        return {Tap::Action::ConfirmExit, QString()};
    return {};
}

Tap detailsTap(const Circle& circle)
{
    if (circle.circlePurview() == 4)
        return {Tap::Action::Refuse, hiddenDetailsText()};
    return {Tap::Action::Details, QString()};
}

QString pendingRequestText()
{
    return QStringLiteral("您的申请已提交，请耐心等待");
}

QString closedToJoiningText()
{
    return QStringLiteral("该圈子不提供加入功能，换个其它感兴趣的圈子试试吧！");
}

QString hiddenDetailsText()
{
    return QStringLiteral("无法查看该圈子的详情，换个别的圈子试试吧！");
}

QString makerStaysText()
{
    return QStringLiteral("圈主不能退出自己的圈子，可在圈子设置中删除圈子！");
}

QString exitQuestionText()
{
    return QStringLiteral("您确定要退出该圈子吗？");
}

} // namespace CircleRowRules
