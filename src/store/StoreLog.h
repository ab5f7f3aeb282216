#pragma once

#include <QLoggingCategory>

// The store's log: damaged stores set aside and taken over, commits not kept. Under
// "quenvar.store", it shows only warnings unless QT_LOGGING_RULES asks for more
// (QT_LOGGING_RULES="quenvar.store.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcStore)
