#include "platform/sdk/SdkLog.h"

Q_LOGGING_CATEGORY(lcSdk, "quenvar.sdk", QtWarningMsg)
