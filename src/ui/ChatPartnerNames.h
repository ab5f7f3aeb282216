#pragma once

#include <QString>

// The name the phone's user knows a chat account by: a friend's remark (else his account name),
// a household member's name, or the circle whose manager writes from it; the account itself when
// the phone knows nobody behind it.
namespace ChatPartnerNames {

QString shownName(const QString& chatAccount);

} // namespace ChatPartnerNames
