#pragma once

#include "api/QuenvarClient.h"

// The community ("vuri") endpoints, on a shared client of their own.
class QuenvarClientForZazAzozuv : public QuenvarClient
{
    Q_OBJECT
public:
    static QuenvarClientForZazAzozuv* sharedClient();

protected:
    using QuenvarClient::QuenvarClient;
};
