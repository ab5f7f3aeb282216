#pragma once

#include "api/ClientError.h"

#include <QString>

#include <optional>

// After a request about a circle failed: when the server refused it in its own words, the
// circle may be gone, and the pages on it read it again (CircleChanges). Not for a connection
// that failed, nor for a session taken over, which signs the phone out.
namespace CircleRefusal {

void heard(const std::optional<ClientError>& error);

// Whether a failure a list handed on (the error's domain) is the server's refusal in its own
// words, as opposed to a connection or a reply that failed on the way.
bool isInWords(const QString& failure);

} // namespace CircleRefusal
