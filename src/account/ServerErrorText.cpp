#include "account/ServerErrorText.h"

#include "account/AccountTexts.h"
#include "api/ReplyEnvelope.h"
#include "ui/CommonHelp.h"

QString ServerErrorText::shownText(const QString& message, const QString& fallback)
{
    return CommonHelp::isMessageWithoutLatinLetters(message) ? message : fallback;
}

QString ServerErrorText::shownText(const std::optional<ClientError>& error, const QString& fallback)
{
    return shownText(domain(error), fallback);
}

QString ServerErrorText::shownText(const std::optional<ClientError>& error)
{
    return shownText(error, AccountTexts::text(QStringLiteral("badNetWork")));
}

bool ServerErrorText::isSessionKicked(const std::optional<ClientError>& error)
{
    return error && error->domain() == SessionKickedMessage;
}

QString ServerErrorText::domain(const std::optional<ClientError>& error)
{
    return error ? error->domain() : QString();
}
