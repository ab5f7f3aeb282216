#pragma once

#include "api/ClientError.h"

#include <QVariant>

#include <functional>
#include <optional>

// The completion of every endpoint operation: the result (any JSON value, or an invalid
// QVariant for nothing) and the error (nothing on success). Always called on the main thread.
using ClientCompletionBlock =
    std::function<void(const QVariant& result, const std::optional<ClientError>& error)>;
