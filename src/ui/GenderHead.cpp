#include "ui/GenderHead.h"

QString GenderHead::imageName(int gender)
{
    return gender == 0 ? QStringLiteral("common_headPortrait_female.png") : QStringLiteral("common_headPortrait_male.png");
}
