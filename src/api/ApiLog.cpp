#include "api/ApiLog.h"

Q_LOGGING_CATEGORY(lcApi, "quenvar.api", QtWarningMsg)
