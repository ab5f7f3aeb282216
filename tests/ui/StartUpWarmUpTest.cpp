#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"
#include "ui/StartUpWarmUp.h"


#include <gtest/gtest.h>

namespace {

// Started twice, as a second window's code might: one worker reads the fonts and decodes the
// listed picture, and the application's fonts load once it has.
TEST(StartUpWarmUpTest, StartsOnceAndLeavesFontsAndPicturesReady)
{
    const QString picture = QStringLiteral("common_logo.png");
    StartUpWarmUp::start({picture});
    StartUpWarmUp::start({QStringLiteral("tabbar_my.png")});
    StartUpWarmUp::applicationCreated();
    StartUpWarmUp::waitForFonts();
    EXPECT_TRUE(AppFont::load());

    const QImage expected = ImageLibrary::decode(picture);
    ASSERT_FALSE(expected.isNull());
    // Taken from the worker, or decoded here when the worker has not reached it yet.
    const std::optional<QImage> early = StartUpPictures::take(picture);
    if (early)
        EXPECT_EQ(*early, expected);
    EXPECT_EQ(ImageLibrary::imageNamed(picture), expected);
}

} // namespace
