#include "ui/ServerErrorText.h"

#include "api/ReplyEnvelope.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"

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
    return shownText(error, Localizable::text(QStringLiteral("badNetWork")));
}

bool ServerErrorText::isSessionKicked(const std::optional<ClientError>& error)
{
    return error && error->domain() == SessionKickedMessage;
}

QString ServerErrorText::domain(const std::optional<ClientError>& error)
{
    return error ? error->domain() : QString();
}
