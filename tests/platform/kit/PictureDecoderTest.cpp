#include "platform/kit/PictureDecoder.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

using DownloadTestHelpers::pngOf;
using DownloadTestHelpers::waitUntil;

struct Answer {
    QImage image;
    QString error;
};

// The bytes are made when the case runs, not as the program lists its cases: encoding a picture
// loads Qt's image-format plugins, which a case of another suite must find unloaded.
struct DecodeCase {
    const char* name;
    std::function<QByteArray()> bytes;
    qint64 maximumPixels;
    QColor colour;  // invalid: no picture, an error instead
};

class PictureDecoderTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(PictureDecoderTest, AnswersOnTheMainThreadAfterTheCallerReturned)
{
    const DecodeCase& c = GetParam();
    QObject screen;
    std::optional<Answer> answer;
    PictureDecoder::decode(c.bytes(), &screen, [&](const QImage& image, const QString& error) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        answer = Answer{image, error};
    }, c.maximumPixels);
    EXPECT_FALSE(answer) << "never inside the caller's frame";
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    if (c.colour.isValid()) {
        EXPECT_EQ(answer->image.pixelColor(0, 0), c.colour);
        EXPECT_TRUE(answer->error.isEmpty());
    } else {
        EXPECT_TRUE(answer->image.isNull());
        EXPECT_FALSE(answer->error.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDecoderTest,
    ::testing::Values(DecodeCase{"APicture", [] { return pngOf(Qt::green, 40); }, 1600, QColor(Qt::green)},
                      DecodeCase{"OnePixelOverTheLimit", [] { return pngOf(Qt::green, 40); }, 1599, QColor()},
                      DecodeCase{"NotAPicture", [] { return QByteArray("<html>not found</html>"); }, 1 << 20, QColor()},
                      DecodeCase{"CutShort", [] { return pngOf(Qt::green, 40).left(60); }, 1 << 20, QColor()},
                      DecodeCase{"Nothing", [] { return QByteArray(); }, 1 << 20, QColor()}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(PictureDecoderGoneTest, AScreenClosedWhileItsPictureWasDecodingIsNeverCalled)
{
    int calls = 0;
    auto screen = std::make_unique<QObject>();
    PictureDecoder::decode(pngOf(Qt::red, 800), screen.get(), [&](const QImage&, const QString&) { ++calls; });
    screen.reset();
    // The decoding itself finishes, and whatever it queued has run.
    PictureDecoder::waitForDecodes();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // One that stays open is still answered.
    QObject open;
    PictureDecoder::decode(pngOf(Qt::red, 8), &open, [&](const QImage&, const QString&) { ++calls; });
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
}

struct ShownCase {
    const char* name;
    QSize picture;
    QSize shown;
    QSize decoded;
};

class PictureSizeToShowTest : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(PictureSizeToShowTest, IsTheLeastThatCoversThePlace)
{
    const ShownCase& c = GetParam();
    EXPECT_EQ(PictureDecoder::sizeToShow(c.picture, c.shown), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSizeToShowTest,
    ::testing::Values(
        // A camera photo in a thumbnail of 75 points at twice the pixels.
        ShownCase{"SquareIntoAThumbnail", QSize(4096, 4096), QSize(150, 150), QSize(150, 150)},
        // Cropped to fill: the short side covers the place, the long one runs past it.
        ShownCase{"WideCoversByItsHeight", QSize(4000, 2000), QSize(150, 150), QSize(300, 150)},
        ShownCase{"TallCoversByItsWidth", QSize(1000, 3000), QSize(200, 200), QSize(200, 600)},
        // Covering would make a strip many times the place: it is fitted instead.
        ShownCase{"AStripIsFitted", QSize(100, 40000), QSize(150, 150), QSize(1, 150)},
        ShownCase{"APanoramaIsFitted", QSize(8000, 500), QSize(640, 1136), QSize(640, 40)},
        // Never enlarged, and a picture already small enough stays as it came.
        ShownCase{"SmallerThanThePlace", QSize(40, 40), QSize(150, 150), QSize(40, 40)},
        ShownCase{"ExactlyThePlace", QSize(150, 150), QSize(150, 150), QSize(150, 150)},
        ShownCase{"CoversInOneSideAlready", QSize(150, 400), QSize(150, 150), QSize(150, 400)},
        // No place given, or no size read: its own size.
        ShownCase{"NoPlace", QSize(4096, 4096), QSize(), QSize(4096, 4096)},
        ShownCase{"NoSizeRead", QSize(), QSize(150, 150), QSize()}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// A large picture asked for at a thumbnail's size comes at that size, its colours intact, and a
// picture decoded at its full size where no place is given.
TEST(PictureDecoderShownTest, DecodesAtTheSizeItIsShown)
{
    const QByteArray large = pngOf(Qt::blue, 2048);
    QObject screen;
    QImage thumbnail, whole;
    PictureDecoder::decode(large, &screen, [&](const QImage& image, const QString&) { thumbnail = image; },
                           PictureDecoder::defaultMaximumPixels, QSize(150, 150));
    PictureDecoder::decode(large, &screen, [&](const QImage& image, const QString&) { whole = image; });
    ASSERT_TRUE(waitUntil([&] { return !thumbnail.isNull() && !whole.isNull(); }));
    EXPECT_EQ(thumbnail.size(), QSize(150, 150));
    EXPECT_EQ(thumbnail.pixelColor(75, 75), QColor(Qt::blue));
    EXPECT_EQ(whole.size(), QSize(2048, 2048));

    const QString path = QDir::temp().filePath(QStringLiteral("quenvar-picture-decoder-%1.png").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(large);
    file.close();
    EXPECT_EQ(PictureDecoder::readFile(path, QSize(90, 60)).size(), QSize(90, 90));
    EXPECT_TRUE(PictureDecoder::readFile(path, QSize(90, 60), 1000).isNull()) << "over the pixel limit";
    EXPECT_TRUE(PictureDecoder::readFile(path + QStringLiteral(".gone"), QSize(90, 60)).isNull());
    QFile::remove(path);
}

} // namespace
