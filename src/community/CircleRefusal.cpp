#include "community/CircleRefusal.h"

#include "api/ReplyEnvelope.h"
#include "community/rules/CircleChanges.h"

void CircleRefusal::heard(const std::optional<ClientError>& error)
{
    if (error && ReplyEnvelope::isRefusal(*error) && error->domain() != SessionKickedMessage)
        CircleChanges::readAgain();
}

bool CircleRefusal::isInWords(const QString& failure)
{
    return ReplyEnvelope::isRefusal(ClientError(failure, 0)) && failure != SessionKickedMessage;
}
