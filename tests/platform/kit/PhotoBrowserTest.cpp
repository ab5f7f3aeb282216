#include "platform/foundation/AppHome.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/Window.h"

#include "support/DownloadTestHelpers.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage filled(const QColor& colour)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

using DownloadTestHelpers::pngOf;
using DownloadTestHelpers::waitUntil;

// A picture grid's answers: a small picture at once, the large one from the server.
class Pictures : public PhotoBrowserDelegate
{
public:
    QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    QString base;
    QList<int> asked;
    QImage placeholderImageForIndex(PhotoBrowser*, int index) override
    {
        asked << index;
        return filled(colours.value(index));
    }
    QUrl highQualityImageURLForIndex(PhotoBrowser*, int index) override
    {
        return base.isEmpty() ? QUrl() : QUrl(base + QStringLiteral("/large/%1.png").arg(index));
    }
    // Told once the browser has shrunk back: by then it shows nothing over the grid.
    void photoBrowserDidClose(PhotoBrowser* browser) override
    {
        ++closes;
        closedWhileVisible = browser->isVisible();
    }
    int closes = 0;
    bool closedWhileVisible = false;
};

class PhotoBrowserTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(GetParam());
        window = new Window;
        window->show();
        grid = new QWidget(window);
        grid->setGeometry(10, 100, 300, 200);
        grid->show();
    }
    void TearDown() override { ScreenProfile::setHeight(568); }

    Window* window = nullptr;
    QWidget* grid = nullptr;
    Pictures pictures;
};

TEST_P(PhotoBrowserTest, OpensOnTheTappedPictureAndCountsPages)
{
    auto* browser = new PhotoBrowser(grid, 3, QRect(115, 0, 110, 110), 2);
    browser->setDelegate(&pictures);
    browser->show();
    EXPECT_EQ(browser->geometry(), window->rect()) << "over the whole window";
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_TRUE(browser->indexLabel()->isVisible());
    EXPECT_EQ(browser->indexLabel()->text(), QStringLiteral("3/3"));
    EXPECT_EQ(browser->imageAt(2).pixelColor(0, 0), QColor(Qt::blue)) << "the placeholder shows at once";
    EXPECT_FALSE(pictures.asked.contains(0)) << "pages far from the shown one wait";
    TestUi::saveScreenshot(window, QStringLiteral("kit_photo_browser_%1").arg(GetParam()));

    // A drag to the right goes back one page.
    Finger::drag(browser->pages(), QPoint(60, 200), QPoint(260, 200));
    ASSERT_TRUE(waitUntil([&] { return browser->currentIndex() == 1; }));
    EXPECT_EQ(browser->indexLabel()->text(), QStringLiteral("2/3"));

    Finger::tapAt(browser->pages(), QPoint(160, 200));
    QPointer<PhotoBrowser> alive(browser);
    QTRY_COMPARE(pictures.closes, 1);  // a tap on the picture closes the browser
    EXPECT_FALSE(pictures.closedWhileVisible);
    QTRY_VERIFY(!alive);
}

TEST_P(PhotoBrowserTest, OnePictureHasNoCounterAndTheLargeOneReplacesThePlaceholder)
{
    TestHttpServer server;
    server.on("GET", "/large/0.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::yellow, 30)));
    pictures.base = server.url(QString());
    auto* browser = new PhotoBrowser(grid, 1, QRect(0, 0, 120, 120), 0);
    browser->setDelegate(&pictures);
    browser->show();
    EXPECT_FALSE(browser->indexLabel()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return browser->imageAt(0).pixelColor(0, 0) == QColor(Qt::yellow); }));
}

TEST_P(PhotoBrowserTest, SaveWritesTheShownPictureIntoTheAlbumAndSaysSo)
{
    auto* browser = new PhotoBrowser(grid, 3, QRect(0, 0, 100, 100), 1);
    browser->setDelegate(&pictures);
    browser->show();
    TestUi::tap(browser->saveButton());
    ASSERT_NE(TextHint::current(), nullptr);
    EXPECT_EQ(TextHint::current()->text(), QStringLiteral("保存成功"));
    const QStringList saved = QDir(PhotoBrowser::albumPath()).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(PhotoBrowser::albumPath().startsWith(AppHome::path())) << "under the app's home";
    const QImage written(QDir(PhotoBrowser::albumPath()).filePath(saved.first()));
    EXPECT_EQ(written.pixelColor(0, 0), QColor(Qt::green));
    TestUi::tap(browser->saveButton());
    EXPECT_EQ(QDir(PhotoBrowser::albumPath()).entryList({QStringLiteral("*.png")}).size(), 2)
        << "a second save in the same millisecond keeps the first";
}

TEST_P(PhotoBrowserTest, ASaveThatCannotWriteSaysItFailed)
{
    QFile blocker(PhotoBrowser::albumPath());  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto* browser = new PhotoBrowser(grid, 1, QRect(0, 0, 100, 100), 0);
    browser->setDelegate(&pictures);
    browser->show();
    TestUi::tap(browser->saveButton());
    ASSERT_NE(TextHint::current(), nullptr);
    EXPECT_EQ(TextHint::current()->text(), QStringLiteral("保存失败"));

    auto* empty = new PhotoBrowser(grid, 1, QRect(0, 0, 100, 100), 0);  // no pictures at all
    empty->show();
    EXPECT_TRUE(empty->saveCurrentImage().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PhotoBrowserTest, ::testing::Values(568, 480));

TEST(PasteboardTest, CopiedTextAndPicturesCanBeReadBack)
{
    Pasteboard::setString(QStringLiteral("复制的评论"));
    EXPECT_TRUE(Pasteboard::hasString());
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("复制的评论"));
    Pasteboard::setImage(filled(Qt::red));
    EXPECT_EQ(Pasteboard::image().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(Pasteboard::hasString()) << "a picture replaces the text";
}

} // namespace
