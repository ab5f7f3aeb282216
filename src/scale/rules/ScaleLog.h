#pragma once

#include <QLoggingCategory>

// The scale link's log: scales connected, lost and reconnected. Under "quenvar.scale", it shows
// only warnings unless QT_LOGGING_RULES asks for more
// (QT_LOGGING_RULES="quenvar.scale.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcScale)
