#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/ButtonHelpers.h"
#include "ui/HeadPortraitImageView.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/KeyboardDismisser.h"
#include "ui/LabelHelpers.h"
#include "ui/StringHelpers.h"
#include "ui/TintCache.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// A 20 x 20 icon: a grey disc (dark left half, light right half) on a transparent ground.
QImage shadedDisc()
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setClipRect(0, 0, 10, 20);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.setClipRect(10, 0, 10, 20);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    return image;
}

TEST(TintTest, DestinationInGivesAFlatShapeInTheColour)
{
    const QImage tinted = ImageHelpers::imageWithTintColor(shadedDisc(), Qt::red);
    EXPECT_EQ(tinted.pixelColor(6, 10), QColor(Qt::red));
    EXPECT_EQ(tinted.pixelColor(14, 10), QColor(Qt::red)) << "shading is gone";
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0) << "transparent where the icon is not";
}

TEST(TintTest, LuminosityKeepsTheIconsBrightnessInTheColour)
{
    const QColor theme(8, 152, 255);
    const QImage tinted = ImageHelpers::imageWithLuminosityColor(shadedDisc(), theme);
    const QColor dark = tinted.pixelColor(6, 10);
    const QColor light = tinted.pixelColor(14, 10);
    auto lum = [](const QColor& c) { return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue(); };
    EXPECT_NEAR(lum(dark), 60, 2) << "the dark half keeps its luminosity";
    EXPECT_NEAR(lum(light), 200, 2);
    EXPECT_GT(dark.blue(), dark.red()) << "in the theme's hue";
    EXPECT_GT(light.blue(), light.red());
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
}

// Each pixel is shaded by itself alone: runs of one value, a value coming back after others,
// the same colour at other alphas and transparent gaps all give what that pixel would alone.
TEST(TintTest, LuminosityShadesEveryPixelAsItWouldAlone)
{
    const QRgb values[] = {qRgba(200, 40, 40, 255), qRgba(200, 40, 40, 255), qRgba(200, 40, 40, 255),
                           qRgba(200, 40, 40, 128), qRgba(0, 0, 0, 0),       qRgba(200, 40, 40, 255),
                           qRgba(10, 10, 10, 255),  qRgba(250, 250, 250, 255), qRgba(10, 10, 10, 255),
                           qRgba(0, 0, 0, 0),       qRgba(0, 0, 0, 0),       qRgba(90, 180, 30, 40)};
    const int width = 4;
    QImage picture(width, int(std::size(values)) / width, QImage::Format_ARGB32);
    for (int i = 0; i < int(std::size(values)); ++i)
        picture.setPixel(i % width, i / width, values[i]);
    for (const QColor& colour : {QColor(8, 152, 255), QColor(150, 150, 150, 120)}) {
        const QImage tinted = ImageHelpers::imageWithLuminosityColor(picture, colour);
        for (int i = 0; i < int(std::size(values)); ++i) {
            QImage alone(1, 1, QImage::Format_ARGB32);
            alone.setPixel(0, 0, values[i]);
            EXPECT_EQ(tinted.pixel(i % width, i / width), ImageHelpers::imageWithLuminosityColor(alone, colour).pixel(0, 0))
                << "pixel " << i << " over " << colour.name(QColor::HexArgb).toStdString();
        }
    }
}

TEST(TintTest, OverlayShadesTheColourByTheIcon)
{
    const QImage tinted = ImageHelpers::imageWithGradientTintColor(shadedDisc(), QColor(8, 152, 255));
    EXPECT_LT(tinted.pixelColor(6, 10).lightness(), tinted.pixelColor(14, 10).lightness());
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
}

TEST(TintTest, DoubleSizePicturesAreTintedOverTheirWholeArea)
{
    QImage disc = shadedDisc();
    disc.setDevicePixelRatio(2.0);
    const QImage pictures[] = {ImageHelpers::imageWithTintColor(disc, Qt::red),
                               ImageHelpers::imageWithGradientTintColor(disc, Qt::red),
                               ImageHelpers::imageWithLuminosityColor(disc, Qt::red)};
    for (const QImage& tinted : pictures) {
        EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
        EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0) << "the corner stays transparent";
        EXPECT_EQ(tinted.pixelColor(14, 14).alpha(), 255) << "the lower right of the disc is drawn too";
    }
}

TEST(TintTest, ThePictureInAColourAndModeIsTintedOnceAndShared)
{
    const QImage disc = shadedDisc();
    const QImage first = ImageHelpers::imageWithLuminosityColor(disc, QColor(8, 152, 255));
    const QImage again = ImageHelpers::imageWithLuminosityColor(QImage(disc), QColor(8, 152, 255));
    EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "a copy of the same picture shares the tinted one";
    // Each colour, mode and pixel ratio has a picture of its own.
    QImage doubleSize = disc;
    doubleSize.setDevicePixelRatio(2.0);
    const struct {
        const char* what;
        QImage tinted;
    } others[] = {{"another colour", ImageHelpers::imageWithLuminosityColor(disc, Qt::red)},
                  {"another mode", ImageHelpers::imageWithTintColor(disc, QColor(8, 152, 255))},
                  {"no colour", ImageHelpers::imageWithLuminosityColor(disc, QColor())},
                  {"another pixel ratio", ImageHelpers::imageWithLuminosityColor(doubleSize, QColor(8, 152, 255))}};
    for (const auto& other : others) {
        EXPECT_NE(other.tinted.cacheKey(), first.cacheKey()) << other.what;
        EXPECT_TRUE(other.tinted.pixelColor(6, 10) != first.pixelColor(6, 10)
                    || other.tinted.devicePixelRatio() != first.devicePixelRatio())
            << other.what;
    }
}

TEST(TintTest, APictureChangedInPlaceIsTintedAnew)
{
    QImage icon = shadedDisc();
    EXPECT_EQ(ImageHelpers::imageWithTintColor(icon, Qt::red).pixelColor(0, 0).alpha(), 0);
    icon.setPixelColor(0, 0, Qt::black);
    EXPECT_EQ(ImageHelpers::imageWithTintColor(icon, Qt::red).pixelColor(0, 0), QColor(Qt::red))
        << "the corner drawn since is in the colour";
}

TEST(TintTest, KeptPicturesStayWithinTheirBound)
{
    // Twelve pictures of a megabyte each, each tinted as it comes: the oldest go.
    QImage last;
    for (int i = 0; i < 12; ++i) {
        QImage big(512, 512, QImage::Format_ARGB32_Premultiplied);
        big.fill(QColor(i * 20, 0, 0));
        last = ImageHelpers::imageWithTintColor(big, Qt::blue);
        EXPECT_LE(TintCache::bytesHeld(), TintCache::kMaxBytes);
    }
    EXPECT_EQ(last.pixelColor(511, 511), QColor(Qt::blue));
    QImage huge(1500, 1000, QImage::Format_ARGB32_Premultiplied);
    huge.fill(Qt::white);
    EXPECT_EQ(ImageHelpers::imageWithTintColor(huge, Qt::blue).pixelColor(1499, 999), QColor(Qt::blue))
        << "a picture larger than the bound is tinted, not kept";
    EXPECT_LE(TintCache::bytesHeld(), TintCache::kMaxBytes);
}

TEST(ImageLibraryTest, FindsDoubleSizePicturesByPlainNameAndNeverFails)
{
    const QImage male = ImageLibrary::imageNamed("common_headPortrait_male");
    ASSERT_FALSE(male.isNull());
    EXPECT_FALSE(ImageLibrary::isPlaceholder(male));
    EXPECT_EQ(male.devicePixelRatio(), 2.0);
    EXPECT_EQ(ImageLibrary::pointSize(male), QSizeF(75, 75));
    EXPECT_TRUE(ImageLibrary::contains("zazAzozuv_common_requestFail.png"));

    EXPECT_FALSE(ImageLibrary::contains("no_such_picture.png"));
    EXPECT_TRUE(ImageLibrary::isPlaceholder(ImageLibrary::imageNamed("no_such_picture.png")));
    EXPECT_TRUE(ImageLibrary::imageNamed(QString()).isNull()) << "no name, no picture";
}

TEST(ImageLibraryTest, FullscreenVariantFollowsTheScreen)
{
    ScreenProfile::setHeight(480);
    EXPECT_FALSE(ImageLibrary::isPlaceholder(ImageHelpers::fullscreenImageWithImageName("common_load_Default.png")));
    ScreenProfile::setHeight(568);
    // No 4-inch variant of this picture is bundled: the neutral picture stands in.
    EXPECT_TRUE(ImageLibrary::isPlaceholder(ImageHelpers::fullscreenImageWithImageName("common_load_Default.png")));
}

// The sign-in background and the welcome pictures, decoded before or right after the first
// window, are also bundled at single size for screens of one pixel per point (as here): each covers
// the same points as its double-size picture, with the pixels that one is scaled down to when drawn.
TEST(ImageLibraryTest, SingleSizeFullscreenPicturesMatchTheDoubleSizeOnesScaledDown)
{
    for (const char* stem : {"choice_background", "welcome_1", "welcome_2", "welcome_3", "welcome_4"}) {
        for (int height : {568, 480}) {
            ScreenProfile::setHeight(height);
            const std::string what = std::string(stem) + " " + std::to_string(height);
            const QString name = QString::fromLatin1(stem);
            const QImage shown = ImageHelpers::fullscreenImageWithImageName(name + ".png");
            const QImage doubleSize = ImageLibrary::imageNamed(name + (height == 568 ? "-568h@2x.png" : "@2x.png"));
            ASSERT_FALSE(ImageLibrary::isPlaceholder(shown)) << what;
            EXPECT_EQ(shown.devicePixelRatio(), 1.0) << what;
            EXPECT_EQ(ImageLibrary::pointSize(shown), QSizeF(320, height)) << what;
            EXPECT_EQ(ImageLibrary::pointSize(doubleSize), QSizeF(320, height)) << what;
            // Scaled as decoded from its file: the library keeps opaque pictures premultiplied,
            // which the smooth scaling rounds differently.
            const QImage doubleSizeFile(QStringLiteral(":/images/") + name
                                        + (height == 568 ? "-568h@2x.png" : "@2x.png"));
            EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                      doubleSizeFile.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32))
                << what;
        }
    }
    ScreenProfile::setHeight(568);
}

// The history's background, decoded as the screen opens, is also bundled at single size: on a
// screen of one pixel per point it is the one read, covering the same points with the pixels the
// double-size picture is scaled down to.
TEST(ImageLibraryTest, SingleSizePicturesMatchTheDoubleSizeOnesScaledDown)
{
    for (const char* stem : {"history_BackView"}) {
        const QString name = QString::fromLatin1(stem);
        const QImage shown = ImageLibrary::imageNamed(name + ".png");
        const QImage doubleSizeFile(QStringLiteral(":/images/") + name + "@2x.png");
        ASSERT_FALSE(ImageLibrary::isPlaceholder(shown)) << stem;
        ASSERT_FALSE(doubleSizeFile.isNull()) << stem;
        EXPECT_EQ(shown.devicePixelRatio(), 1.0) << stem;
        EXPECT_EQ(QSizeF(shown.size()), QSizeF(doubleSizeFile.size()) / 2.0) << stem;
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                  doubleSizeFile.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32))
            << stem;
    }
}

// A picture whose alpha channel is all opaque is kept premultiplied, which the painter copies as
// it is; one with see-through pixels stays as decoded. Either way its pixels are the file's.
TEST(ImageLibraryTest, OpaquePicturesAreKeptPremultipliedWithTheFilesPixels)
{
    const struct {
        const char* name;
        QImage::Format format;
    } cases[] = {
        {"choice_background-568h@2x.png", QImage::Format_ARGB32_Premultiplied}, // alpha channel, all opaque
        {"common_logo.png", QImage::Format_ARGB32},                          // see-through edges
        {"welcome_1.png", QImage::Format_RGB32},                             // no alpha channel
        {"choice_background-568h.png", QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        const QImage loaded = ImageLibrary::imageNamed(QString::fromLatin1(c.name));
        ASSERT_FALSE(ImageLibrary::isPlaceholder(loaded)) << c.name;
        EXPECT_EQ(loaded.format(), c.format) << c.name;
        const QString path = QStringLiteral(":/images/") + QString::fromLatin1(c.name);
        const QString file = QFile::exists(path) ? path : path.chopped(4) + QStringLiteral("@2x.png");
        EXPECT_EQ(loaded.convertToFormat(QImage::Format_ARGB32), QImage(file).convertToFormat(QImage::Format_ARGB32))
            << c.name;
    }
}

TEST(ImageHelpersTest, ColourImageIsOnePointOfTheColour)
{
    const QImage image = ImageHelpers::createImageWithColor(QColor(155, 83, 156));
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(155, 83, 156));
}

TEST(StringHelpersTest, FileNameSuffixGoesBeforeTheExtension)
{
    EXPECT_EQ(StringHelpers::fileNameAppend("b.png", "_highlighted"), "b_highlighted.png");
    EXPECT_EQ(StringHelpers::fileNameAppend("welcome_1.png", "-568h@2x"), "welcome_1-568h@2x.png");
    EXPECT_EQ(StringHelpers::fileNameAppend("a.b.png", "_x"), "a.b_x.png");
    EXPECT_EQ(StringHelpers::fileNameAppend("plain", "_x"), "plain_x");
}

TEST(StringHelpersTest, EmojiAndChineseTests)
{
    EXPECT_TRUE(StringHelpers::stringContainsEmoji(QString(QChar(0x00A9))));
    EXPECT_TRUE(StringHelpers::stringContainsEmoji(QStringLiteral("好😊")));
    EXPECT_TRUE(StringHelpers::stringContainsEmoji(QStringLiteral("1\u20E3")));
    EXPECT_FALSE(StringHelpers::stringContainsEmoji(QStringLiteral("今天称重了")));
    EXPECT_FALSE(StringHelpers::stringContainsEmoji(QString()));

    EXPECT_TRUE(StringHelpers::isChinese(QStringLiteral("体重")));
    EXPECT_FALSE(StringHelpers::isChinese(QString()));
    EXPECT_FALSE(StringHelpers::isChinese(QStringLiteral("体重1")));
}

TEST(ButtonBackgroundTest, NormalAndHighlightedPicturesAndTheirSize)
{
    Button button;
    const QSizeF size = ButtonHelpers::setAllBackGroundWithImageName(&button, "navigationBar_leftItem.png");
    EXPECT_EQ(size, QSizeF(24, 30));
    EXPECT_FALSE(button.backgroundImage(Button::State::Normal).isNull());
    EXPECT_FALSE(button.backgroundImage(Button::State::Highlighted).isNull());

    Button other;
    EXPECT_EQ(ButtonHelpers::setAllBackGroundWithImageName(&other, "missing.png"), QSizeF(0, 0));
    EXPECT_TRUE(other.backgroundImage().isNull());
}

TEST(BarButtonTest, ItemShowsAButtonAsLargeAsItsPicture)
{
    QObject screen;
    int taps = 0;
    BarButtonItem* item = BarButtonItemFactory::barButtonItemWithImageName("navigationBar_leftItem.png", &screen,
                                                                          [&] { ++taps; });
    auto* button = qobject_cast<Button*>(item->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(24, 30));
    button->show();  // as the navigation bar shows it
    TestUi::tap(button);
    EXPECT_EQ(taps, 1);
    delete button;
}

TEST(HeadPortraitImageViewTest, RoundWithRimAndPictureAsLayerContents)
{
    QWidget parent;
    const QImage head = ImageLibrary::imageNamed("common_headPortrait_female");
    ImageView* view = HeadPortraitImageView::headPortraitImageViewWithImage(head, QRectF(10, 10, 60, 60), &parent);
    EXPECT_EQ(view->parentWidget(), &parent);
    EXPECT_EQ(view->cornerRadius(), 30);
    EXPECT_TRUE(view->masksToBounds());
    EXPECT_EQ(view->borderWidth(), 1.5);
    EXPECT_EQ(view->borderColor(), QColor::fromRgbF(1, 1, 1, 0.8));
    EXPECT_EQ(view->contentMode(), ImageView::ContentMode::AspectFill);
    EXPECT_TRUE(view->image().isNull());
    EXPECT_EQ(view->layerContents(), head);
}

// The fragments of the label's rich text that carry a colour or a font of their own.
QString styledWords(QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::ForegroundBrush) || format.hasProperty(QTextFormat::FontFamilies)
                || format.hasProperty(QTextFormat::FontPixelSize))
                runs << it.fragment().text();
        }
    return runs.join('|');
}

TEST(LabelRangeTest, EachCallStartsAgainFromThePlainText)
{
    QLabel label(QStringLiteral("本次得分 86 分"));
    LabelHelpers::setColor(&label, Qt::red, {5, 2});
    EXPECT_EQ(styledWords(&label), "86");
    EXPECT_TRUE(label.text().contains("#ffff0000"));

    QFont big;
    big.setPixelSize(30);
    LabelHelpers::setFont(&label, big, {0, 4});
    EXPECT_EQ(styledWords(&label), "本次得分");
    EXPECT_FALSE(label.text().contains("#ffff0000")) << "the earlier colour is lost";
    EXPECT_EQ(LabelHelpers::plainText(&label), "本次得分 86 分");

    LabelHelpers::setColorAndFont(&label, Qt::blue, big, {5, 100});
    EXPECT_EQ(styledWords(&label), "86 分") << "a range past the end stops at the text's end";

    QLabel markup(QStringLiteral("<b>1</b> & 2"));
    markup.setTextFormat(Qt::PlainText);
    LabelHelpers::setColor(&markup, Qt::red, {0, 3});
    QTextDocument shown;
    shown.setHtml(markup.text());
    EXPECT_EQ(shown.toPlainText(), "<b>1</b> & 2") << "the words are shown, not read as markup";
}

TEST(LabelRangeTest, OnALinkLabelEachCallStartsAgainAndLinksStay)
{
    LinkLabel label;
    label.resize(300, 40);
    label.setText(QStringLiteral("本次得分 86 分 详情"));
    label.addLink(QUrl(QStringLiteral("quenvar://score")), 10, 2);
    LabelHelpers::setColor(&label, Qt::red, {5, 2});
    QFont big;
    big.setPixelSize(30);
    LabelHelpers::setFont(&label, big, {0, 4});
    EXPECT_EQ(LabelHelpers::plainText(&label), "本次得分 86 分 详情");
    EXPECT_EQ(label.links().size(), 1) << "styling keeps the links";
    const QImage shot = label.grab().toImage();
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y)
        for (int x = 0; x < shot.width() && !red; ++x)
            red = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
    EXPECT_FALSE(red) << "the earlier colour is lost";
    EXPECT_GT(label.characterRect(1).width(), label.characterRect(12).width() + 5) << "the new font is used";
}

TEST(KeyboardDismisserTest, TapOutsideTheFieldEndsEditingWhileTheKeyboardIsUp)
{
    QWidget screen;
    screen.resize(320, 480);
    auto* field = new QLineEdit(&screen);
    field->setGeometry(10, 10, 200, 30);
    KeyboardDismisser* dismisser = KeyboardDismisser::setupForDismissKeyboard(&screen);
    EXPECT_FALSE(dismisser->isArmed());
    screen.show();
    QApplication::setActiveWindow(&screen);

    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_TRUE(dismisser->isArmed());

    QTest::mouseClick(&screen, Qt::LeftButton, Qt::NoModifier, QPoint(160, 300));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(dismisser->isArmed());
}

} // namespace
