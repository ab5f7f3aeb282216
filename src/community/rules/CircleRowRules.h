#pragma once

#include "community/rules/Circle.h"

#include <QString>

#include <optional>

// What a circle's row in the circle lists shows on its two buttons, and what a tap on them may
// do: the row refuses some taps with a text of its own and hands the others to its list.
namespace CircleRowRules {

enum class Tint { Red, Grey, Green };

struct StandingButtonLook {
    std::optional<QString> title;  // none: the row keeps the title it had
    std::optional<Tint> tint;
};

// "加入" red, "已请求" or "退出" grey, "已加入" grey on the maker's own circle (he leaves it only by
// deleting it); a circle closed to joining greys the button whatever it reads.
StandingButtonLook standingButton(const Circle& circle);
// Grey for a circle that is not public, else green.
Tint detailsButton(const Circle& circle);

struct Tap {
    enum class Action { Nothing, Refuse, Join, ConfirmExit, Details };
    Action action = Action::Nothing;
    QString refusal;  // the alert's text for Refuse
};

Tap standingTap(const Circle& circle);
Tap detailsTap(const Circle& circle);

QString pendingRequestText();   // "您的申请已提交，请耐心等待"
QString closedToJoiningText();  // "该圈子不提供加入功能，换个其它感兴趣的圈子试试吧！"
QString hiddenDetailsText();    // "无法查看该圈子的详情，换个别的圈子试试吧！"
QString exitQuestionText();     // "您确定要退出该圈子吗？"
QString makerStaysText();       // why the maker's own row offers no leaving

} // namespace CircleRowRules
