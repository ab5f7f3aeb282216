#pragma once

#include <QVariantMap>

// Signs an account up on the dev server through the app's own client request. Returns the user
// record the server answered; on no answer or a refusal the running test fails and the map is
// empty.
QVariantMap signUpOnDevServer(const QVariantMap& fields);
