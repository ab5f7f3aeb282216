#pragma once

#include <QLoggingCategory>

// The account's log: sign-ins refused, sessions ended. Under "quenvar.account", it shows only
// warnings unless QT_LOGGING_RULES asks for more (QT_LOGGING_RULES="quenvar.account.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
