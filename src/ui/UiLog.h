#pragma once

#include <QLoggingCategory>

// The shared screens' log: a session that ended, and how. Under "quenvar.ui", it shows only
// warnings unless QT_LOGGING_RULES asks for more (QT_LOGGING_RULES="quenvar.ui.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcUi)
