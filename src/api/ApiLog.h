#pragma once

#include <QLoggingCategory>

// The API client's log: requests refused or failed, with the server's code and never what was
// sent. Under "quenvar.api", it shows only warnings unless QT_LOGGING_RULES asks for more
// (QT_LOGGING_RULES="quenvar.api.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcApi)
