#include "account/rules/AccountLog.h"

Q_LOGGING_CATEGORY(lcAccount, "quenvar.account", QtWarningMsg)
