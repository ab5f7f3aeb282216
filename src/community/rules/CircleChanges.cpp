#include "community/rules/CircleChanges.h"

#include "platform/foundation/ChangeNotice.h"

ChangeNotice& CircleChanges::notice()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

namespace {

QVariantMap& lastEditedCircle()
{
    static QVariantMap circle;
    return circle;
}

} // namespace

void CircleChanges::edited(const QVariantMap& circle)
{
    lastEditedCircle() = circle;
    notice().post();
}

QVariantMap CircleChanges::lastEdited()
{
    return lastEditedCircle();
}

ChangeNotice& CircleChanges::readAgainNotice()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

void CircleChanges::readAgain()
{
    readAgainNotice().post();
}

