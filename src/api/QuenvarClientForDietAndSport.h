#pragma once

#include "api/QuenvarClient.h"

// The diet and sport library endpoints, on a shared client of their own.
class QuenvarClientForDietAndSport : public QuenvarClient
{
    Q_OBJECT
public:
    static QuenvarClientForDietAndSport* sharedClient();

protected:
    using QuenvarClient::QuenvarClient;
};
