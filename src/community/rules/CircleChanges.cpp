#include "community/rules/CircleChanges.h"

#include "platform/foundation/ChangeNotice.h"

ChangeNotice& CircleChanges::notice()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}
