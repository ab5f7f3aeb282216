#include "api/SessionEnd.h"

#include "api/ApiLog.h"

#include <QLoggingCategory>


namespace {
SessionEnd::Handler& installed()
{
    static SessionEnd::Handler handler;
    return handler;
}
} // namespace

void SessionEnd::setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void SessionEnd::report(const QString& words)
{
    qCDebug(lcApi) << "session ended:" << words;
    // A copy: the handler may install another while it runs.
    const Handler handler = installed();
    if (handler)
        handler(words);
}

QString SessionEnd::passwordResetText()
{
    return QStringLiteral("您的账号密码已被重置，请重新登录！");
}
