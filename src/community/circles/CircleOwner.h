#pragma once

#include <QString>

// The signed-in account as the circle requests name it.
namespace CircleOwner {

// The account owner's server id, sent as "user_id".
QString serverId();
// The owner's role ("role_type" of his local record; 0 when missing).
int roleType();

} // namespace CircleOwner
