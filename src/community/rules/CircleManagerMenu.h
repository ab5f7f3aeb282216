#pragma once

#include <QPointF>
#include <QStringList>

#include <optional>

// The circle manager's side menu: its rows and which row a tap on the menu's cover picks. The
// cover takes every tap, the rows' too, so the row is worked out from where the finger lifted.
namespace CircleManagerMenu {

enum Row { MemberTopics = 0, PersonalMessages = 1, SystemMessages = 2 };

constexpr int panelWidth = 200;
constexpr int tableTop = 20;
constexpr int rowHeight = 40;

QStringList titles();  // "会员话题", "会员私信", "系统消息"

// The row under a tap at `point` of a cover `coverWidth` wide: only the panel's columns count,
// and nothing lower than the last row.
std::optional<Row> rowAt(const QPointF& point, qreal coverWidth);

} // namespace CircleManagerMenu
