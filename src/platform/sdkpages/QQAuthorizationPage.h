#pragma once

#include <QString>

class AlertView;

// QQ's own question when the app asks it to sign in, as the running program shows it: it names
// the QQ account signed in on this phone and the profile the app will read. Granting makes QQ
// report a token for that account (valid 90 days) and later answer profile requests with its
// nickname and sex; cancelling makes QQ report the refusal. The account is the "qq-open-id"
// setting (QUENVAR_QQ_OPEN_ID) with the "qq-nickname" one (QUENVAR_QQ_NICKNAME).
namespace QQAuthorizationPage {

// From now on every authorisation request puts the question on top of the app, one at a time.
void install();

QString openId();
QString nickname();
// The question now on screen, or null.
AlertView* shown();

} // namespace QQAuthorizationPage
