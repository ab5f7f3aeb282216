#pragma once

#include <QLoggingCategory>

// The log of the preferences, the app's files and the modules loaded at their first use. Under
// "quenvar.foundation", it shows only warnings unless QT_LOGGING_RULES asks for more
// (QT_LOGGING_RULES="quenvar.foundation.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
