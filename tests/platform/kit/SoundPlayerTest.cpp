#include "platform/foundation/LoadableModule.h"
#include "platform/kit/QtSoundPlayer.h"
#include "platform/kit/SoundOutput.h"
#include "platform/kit/SoundPlayer.h"
#include "platform/kit/WavFileInfo.h"

#include "support/DownloadTestHelpers.h"
#include "support/FreshProcess.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A PCM WAV of silence; `extraChunk` goes between the format and the data.
QByteArray wav(int sampleRate, int channels, int milliseconds, const QByteArray& extraChunk = {})
{
    const quint32 byteRate = quint32(sampleRate * channels * 2);
    const QByteArray data(int(byteRate * quint32(milliseconds) / 1000), '\0');
    QByteArray fmt = "fmt " + le32(16) + le16(1) + le16(quint16(channels)) + le32(quint32(sampleRate))
                     + le32(byteRate) + le16(quint16(channels * 2)) + le16(16);
    QByteArray body = "WAVE" + fmt + extraChunk + "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(TestEnvironment::homePath()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(WavFileInfoTest, ReadsTheLengthFromTheHeaderOrSaysWhyItCannot)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool valid;
        qint64 milliseconds;
    };
    QByteArray cutShort = wav(8000, 1, 500);
    cutShort.chop(4000);  // the header still claims 500 ms
    const QByteArray oddChunk = QByteArray("LIST") + le32(3) + QByteArray("abc") + QByteArray(1, '\0');
    const QList<Case> cases{
        {"mono 16 kHz", wav(16000, 1, 250), true, 250},
        {"stereo 44.1 kHz", wav(44100, 2, 1200), true, 1200},
        {"a padded odd-sized chunk before the data", wav(8000, 1, 400, oddChunk), true, 400},
        {"data shorter than its header claims", cutShort, true, 250},
        {"not a WAV at all", QByteArray("ID3\x03 some mp3"), false, 0},
        {"no data chunk", wav(8000, 1, 100).left(36), false, 0},
        {"empty", QByteArray(), false, 0},
    };
    for (const Case& c : cases) {
        // The same bytes given whole and read from a file.
        const WavFileInfo infos[] = {WavFileInfo::fromData(c.bytes),
                                     WavFileInfo::fromFile(writeFile(QStringLiteral("case.wav"), c.bytes))};
        for (const WavFileInfo& info : infos) {
            EXPECT_EQ(info.valid, c.valid) << c.what;
            EXPECT_EQ(info.durationMilliseconds, c.milliseconds) << c.what;
            EXPECT_EQ(info.error.isEmpty(), c.valid) << c.what << ": " << info.error.toStdString();
        }
    }
    EXPECT_FALSE(WavFileInfo::fromFile(QDir(TestEnvironment::homePath()).filePath(QStringLiteral("absent.wav"))).valid);
}

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Qt Multimedia and the sound server's libraries cost start-up time; they come with the module at
// the first sound, and the sound still plays (or completes silently where there is no device).
// It runs in a process of its own, where no sound has played yet.
TEST(QtSoundModuleTest, TheSoundModuleLoadsAtTheFirstSound)
{
    if (!FreshProcess::runsHere())
        return;
    QtSoundPlayer player;
    const QString path = writeFile(QStringLiteral("tick.wav"), wav(8000, 1, 100));
    EXPECT_FALSE(mapped("quenvar_sound.so"));
    EXPECT_FALSE(mapped("libQt6Multimedia"));

    int completions = 0;
    player.play(path, [&] { ++completions; });
    EXPECT_TRUE(mapped("quenvar_sound.so"));
    EXPECT_TRUE(mapped("libQt6Multimedia"));
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return completions == 1; }, 8000));
    EXPECT_EQ(player.playingCount(), 0);
}

// Readying loads the module from the event loop, never inside the call, as the first sound would.
TEST(QtSoundPrepareTest, ReadyingLoadsTheModuleAfterTheCallReturns)
{
    if (!FreshProcess::runsHere())
        return;
    ASSERT_FALSE(mapped("libQt6Multimedia")) << "loaded before any sound";
    QtSoundPlayer player;
    player.prepare();
    EXPECT_FALSE(mapped("quenvar_sound.so"));
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([] { return mapped("quenvar_sound.so"); }));
    EXPECT_TRUE(mapped("libQt6Multimedia"));
    EXPECT_EQ(player.playingCount(), 0);
}

TEST(QtSoundPlayerTest, CompletesSilentlyAfterTheSoundsLengthWithoutAnAudioDevice)
{
    QtSoundPlayer player([] { return false; });
    const QString path = writeFile(QStringLiteral("ding.wav"), wav(8000, 1, 300));
    int completions = 0;
    QElapsedTimer clock;
    clock.start();
    player.play(path, [&] { ++completions; });
    EXPECT_EQ(completions, 0) << "the completion never runs inside play()";
    EXPECT_EQ(player.playingCount(), 1);
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return completions == 1; }));
    EXPECT_GE(clock.elapsed(), 250) << "a silent sound still takes its time, so sequences keep their pace";
    EXPECT_EQ(player.playingCount(), 0);
    EXPECT_EQ(player.silentCompletions(), 1);
}

// A silent sound waits its length at every play: a built-in sound's, read once, and a file's that
// was written again between two plays, its new one.
TEST(QtSoundPlayerTest, EveryPlayWaitsTheLengthOfWhatItPlays)
{
    QtSoundPlayer player([] { return false; });
    const QString bundled = QStringLiteral(":/sounds/weightingVoice_6.wav");
    const qint64 bundledLength = WavFileInfo::fromFile(bundled).durationMilliseconds;
    ASSERT_GT(bundledLength, 300);
    const QString written = QDir(TestEnvironment::homePath()).filePath(QStringLiteral("rewritten.wav"));
    struct Play {
        const char* what;
        QString path;
        QByteArray rewriteFirst;
        qint64 atLeast;
        qint64 below;
    };
    const QList<Play> plays{
        {"a built-in sound", bundled, {}, bundledLength - 50, 60 * 1000},
        {"the same built-in sound again", bundled, {}, bundledLength - 50, 60 * 1000},
        {"a file of 1.5 s", written, wav(8000, 1, 1500), 1450, 60 * 1000},
        {"the file written again, 50 ms long", written, wav(8000, 1, 50), 0, 1000},
    };
    for (const Play& p : plays) {
        if (!p.rewriteFirst.isNull())
            writeFile(QStringLiteral("rewritten.wav"), p.rewriteFirst);
        int completions = 0;
        // A timer of `below` set beside the play: timers fire in the order they are due, however
        // late a busy machine runs them, so the completion must come first.
        QTimer below;
        below.setSingleShot(true);
        bool belowPassedAtCompletion = false;
        QElapsedTimer clock;
        clock.start();
        player.play(p.path, [&] {
            ++completions;
            belowPassedAtCompletion = !below.isActive();
        });
        below.start(int(p.below));
        EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return completions == 1; }, 20000)) << p.what;
        EXPECT_GE(clock.elapsed(), p.atLeast) << p.what;
        EXPECT_FALSE(belowPassedAtCompletion) << p.what << ": not done before " << p.below << " ms";
    }
}

TEST(QtSoundPlayerTest, AMissingOrBrokenFileStillCompletes)
{
    for (const bool device : {false, true}) {
        QtSoundPlayer player([device] { return device; });
        const QString broken = writeFile(QStringLiteral("broken.wav"), QByteArray("not a sound"));
        int completions = 0;
        player.play(QDir(TestEnvironment::homePath()).filePath(QStringLiteral("absent.wav")), [&] { ++completions; });
        player.play(broken, [&] { ++completions; });
        EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return completions == 2; }, 8000))
            << (device ? "with" : "without") << " a device";
        EXPECT_EQ(player.playingCount(), 0);
    }
}

TEST(LoadableModuleTest, SaysWhyAModuleCannotBeLoaded)
{
    const QString folder = TestEnvironment::homePath();
    writeFile(QStringLiteral("broken.so"), QByteArray("not a shared library"));
    struct Case {
        const char* what;
        QString fileName;
        QStringList folders;
        QString expectedError;
    };
    const QList<Case> cases{
        {"missing", QStringLiteral("absent.so"), {folder, folder + QStringLiteral("/modules")},
         QStringLiteral("absent.so is not in %1 or %1/modules").arg(folder)},
        {"not a module", QStringLiteral("broken.so"), {folder},
         QStringLiteral("%1/broken.so cannot be loaded: ").arg(folder)},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(LoadableModule::load(c.fileName, c.folders, &error), nullptr) << c.what;
        EXPECT_TRUE(error.startsWith(c.expectedError)) << c.what << ": " << error.toStdString();
    }

    QString error;
    EXPECT_NE(LoadableModule::loadAs<SoundOutput>(QStringLiteral("quenvar_sound.so"), &error), nullptr)
        << "found beside the test program: " << error.toStdString();
}

TEST(SoundPlayerTest, TheSharedPlayerCanBeReplacedAndRestored)
{
    SoundPlayer* real = SoundPlayer::shared();
    ASSERT_NE(real, nullptr);
    RecordingSoundPlayer fake;
    SoundPlayer::setShared(&fake);
    SoundPlayer::shared()->play(QStringLiteral("result.wav"));
    EXPECT_EQ(fake.played, QStringList{"result.wav"});
    SoundPlayer::setShared(nullptr);
    EXPECT_EQ(SoundPlayer::shared(), real);
}

} // namespace
