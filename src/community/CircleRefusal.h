#pragma once

#include "api/ClientError.h"

#include <optional>

// After a request about a circle failed: when the server refused it in its own words, the
// circle may be gone, and the pages on it read it again (CircleChanges). Not for a connection
// that failed, nor for a session taken over, which signs the phone out.
namespace CircleRefusal {

void heard(const std::optional<ClientError>& error);

} // namespace CircleRefusal
