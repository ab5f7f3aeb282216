#include "platform/foundation/FoundationLog.h"

Q_LOGGING_CATEGORY(lcFoundation, "quenvar.foundation", QtWarningMsg)
