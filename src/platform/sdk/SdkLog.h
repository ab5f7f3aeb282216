#pragma once

#include <QLoggingCategory>

// The outside services' log. Under "quenvar.sdk", it shows only warnings unless QT_LOGGING_RULES
// asks for more (QT_LOGGING_RULES="quenvar.sdk.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcSdk)
