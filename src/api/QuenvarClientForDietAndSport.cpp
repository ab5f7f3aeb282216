#include "api/QuenvarClientForDietAndSport.h"

QuenvarClientForDietAndSport* QuenvarClientForDietAndSport::sharedClient()
{
    static auto* instance = new QuenvarClientForDietAndSport(QStringLiteral("QuenvarClientForDietAndSport"));
    return instance;
}
