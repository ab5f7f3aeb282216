#include "community/rules/CircleManagerMenu.h"

namespace CircleManagerMenu {

QStringList titles()
{
    return {QStringLiteral("会员话题"), QStringLiteral("会员私信"), QStringLiteral("系统消息")};
}

std::optional<Row> rowAt(const QPointF& point, qreal coverWidth)
{
    if (point.x() < coverWidth - panelWidth || point.x() > coverWidth)
        return std::nullopt;
    for (int row = MemberTopics; row <= SystemMessages; ++row)
        if (tableTop + rowHeight * (row + 1) >= point.y())
            return Row(row);
    return std::nullopt;
}

} // namespace CircleManagerMenu
