#include "api/QuenvarClientForZazAzozuv.h"

QuenvarClientForZazAzozuv* QuenvarClientForZazAzozuv::sharedClient()
{
    static auto* instance = new QuenvarClientForZazAzozuv(QStringLiteral("QuenvarClientForZazAzozuv"));
    return instance;
}
