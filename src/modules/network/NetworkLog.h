#pragma once

#include <QLoggingCategory>

// The HTTP engine's log: redirects refused. Under "quenvar.network", it shows only warnings
// unless QT_LOGGING_RULES asks for more (QT_LOGGING_RULES="quenvar.network.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
