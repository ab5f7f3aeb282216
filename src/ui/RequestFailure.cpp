#include "ui/RequestFailure.h"

#include "api/ReplyEnvelope.h"
#include "ui/CommonHelp.h"
#include "ui/SignInScreenRoute.h"

QString RequestFailure::offlineText()
{
    return QStringLiteral("请保持网络畅通！");
}

QString RequestFailure::badNetworkText()
{
    return QStringLiteral("亲，网络不给力哦！");
}

QString RequestFailure::shownText(const QString& message)
{
    return CommonHelp::isMessageWithoutLatinLetters(message) ? message : badNetworkText();
}

bool RequestFailure::handle(QWidget* page, const std::optional<ClientError>& error)
{
    const QString domain = error ? error->domain() : QString();
    if (domain == SessionKickedMessage) {
        SignInScreenRoute::signOutAfterSessionKicked(page);
        return true;
    }
    CommonHelp::alertWithMessage(shownText(domain));
    return false;
}
