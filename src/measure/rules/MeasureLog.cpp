#include "measure/rules/MeasureLog.h"

Q_LOGGING_CATEGORY(lcMeasure, "quenvar.measure", QtWarningMsg)
