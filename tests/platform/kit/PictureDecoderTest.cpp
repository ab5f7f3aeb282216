#include "platform/kit/PictureDecoder.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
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
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // One that stays open is still answered.
    QObject open;
    PictureDecoder::decode(pngOf(Qt::red, 8), &open, [&](const QImage&, const QString&) { ++calls; });
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
}

} // namespace
