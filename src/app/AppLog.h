#pragma once

#include <QLoggingCategory>

// The app's log: start-up, damaged files told, the end of the program. Under "quenvar.app", it
// shows only warnings unless QT_LOGGING_RULES asks for more
// (QT_LOGGING_RULES="quenvar.app.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcApp)
