#include "community/rules/CircleStanding.h"

#include <QtGlobal>

namespace CircleStanding {

namespace {

constexpr int kStandingNotJoined = 1;
constexpr int kStandingPending = 2;
constexpr int kStandingMember = 4;

void leaveCircle(Circle& circle)
{
    // A count the server already had at 0 stays there rather than going negative.
    circle.setMemberCount(qMax(0, circle.memberCount() - 1));
    circle.setCircleStatus(kStandingNotJoined);
}

} // namespace

NextPage applyAccepted(Circle& circle, Flag flag)
{
    if (flag == Flag::Quit) {
        leaveCircle(circle);
        return NextPage::None;
    }
    switch (circle.circlePurview()) {
    case 1:
        circle.setMemberCount(circle.memberCount() + 1);
        circle.setCircleStatus(kStandingMember);
        return NextPage::UserCircleHome;
    case 2:
        circle.setCircleStatus(kStandingPending);
        return NextPage::None;
    default:
        return NextPage::None;
    }
}

void applyJoinRequested(Circle& circle)
{
    circle.setCircleStatus(kStandingPending);
}

void applyExitReported(Circle& circle)
{
    leaveCircle(circle);
}

} // namespace CircleStanding
