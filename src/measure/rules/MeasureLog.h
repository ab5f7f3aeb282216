#pragma once

#include <QLoggingCategory>

// The measuring's log: readings taken, uploads refused. Under "quenvar.measure", it shows only
// warnings unless QT_LOGGING_RULES asks for more (QT_LOGGING_RULES="quenvar.measure.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcMeasure)
