#include "ExpertFixture.h"

#include "platform/kit/ScreenProfile.h"

void ExpertFixture::pushOnOpener(ViewController* screen, int screenHeight)
{
    ScreenProfile::setHeight(screenHeight);
    SignedInScreenFixture::pushOnOpener(screen);
}

QVariantMap ExpertFixture::expertEntry(int id, int relationStatus)
{
    return {{"user_id", id},
            {"avatar", ""},
            {"account_name", QStringLiteral("专家%1").arg(id)},
            {"star_rating", 7},
            {"club_name", "健康中心"},
            {"certificate", "高级营养师"},
            {"experience", "十年经验"},
            {"relation_status", relationStatus}};
}

QVariantList ExpertFixture::expertEntries(int from, int count)
{
    QVariantList list;
    for (int i = from; i < from + count; ++i)
        list << expertEntry(i);
    return list;
}

QString ExpertFixture::saveShot(const QString& name) const
{
    return TestUi::saveScreenshot(window.get(), name);
}
