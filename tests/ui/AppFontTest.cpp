#include "ui/AppFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

// The font by the app's own name, as a screen that names it would make it.
QFont byName(int pixels)
{
    QFont font(AppFont::familyName());
    font.setPixelSize(pixels);
    return font;
}

// The app's font is asked for by the family its face carries. By the app's name for it, which no
// face carries, Qt searched fontconfig's fallbacks for every script a text was written in, and
// again for the face it then took: the same face, reached with twice the work.
TEST(AppFontTest, IsAskedForByAFamilyTheFontDatabaseHolds)
{
    ASSERT_TRUE(AppFont::load());
    EXPECT_FALSE(QFontDatabase::hasFamily(AppFont::familyName())) << "the name is the app's own";
    for (int pixels : {11, 14, 18}) {
        const QFont font = AppFont::font(pixels);
        EXPECT_TRUE(QFontDatabase::hasFamily(font.family())) << font.family().toStdString();
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family().compare(font.family(), Qt::CaseInsensitive), 0) << drawn.family().toStdString();
        EXPECT_EQ(drawn.pixelSize(), pixels);
    }
}

// Asked for by its family or by the app's name, the font is the same face and lays the app's
// texts out alike: Chinese, Latin, digits and the full-width dashes of a missing value.
TEST(AppFontTest, ByItsFamilyOrByTheNameTheTextsAreLaidOutAlike)
{
    ASSERT_TRUE(AppFont::load());
    const char* const texts[] = {"体重", "alice", "72.5kg", "蓝牙未打开，无法连接智能人体秤！", "－－", "vuri 服务"};
    for (int pixels : {11, 13, 18}) {
        const QFont family = AppFont::font(pixels), name = byName(pixels);
        EXPECT_EQ(QFontInfo(family).family().compare(QFontInfo(name).family(), Qt::CaseInsensitive), 0);
        for (const char* text : texts) {
            const QString shown = QString::fromUtf8(text);
            EXPECT_EQ(QFontMetricsF(family).horizontalAdvance(shown), QFontMetricsF(name).horizontalAdvance(shown))
                << text << " at " << pixels;
            EXPECT_EQ(QFontMetricsF(family).boundingRect(shown), QFontMetricsF(name).boundingRect(shown))
                << text << " at " << pixels;
        }
    }
}

} // namespace
