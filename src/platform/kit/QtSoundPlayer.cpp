#include "platform/kit/QtSoundPlayer.h"

#include "platform/foundation/LoadableModule.h"
#include "platform/kit/SoundOutput.h"
#include "platform/kit/WavFileInfo.h"

#include <QHash>
#include <QTimer>

namespace {
SoundPlayer*& injected()
{
    static SoundPlayer* player = nullptr;
    return player;
}

// A sound built into the program never changes: its header is read once. Files elsewhere may be
// written again between two plays.
WavFileInfo headerOf(const QString& wavPath)
{
    if (!wavPath.startsWith(QLatin1String(":/")))
        return WavFileInfo::fromFile(wavPath);
    static QHash<QString, WavFileInfo> bundled;
    auto known = bundled.constFind(wavPath);
    if (known == bundled.constEnd())
        known = bundled.insert(wavPath, WavFileInfo::fromFile(wavPath));
    return *known;
}
} // namespace

SoundPlayer* SoundPlayer::shared()
{
    if (injected())
        return injected();
    static QtSoundPlayer* player = new QtSoundPlayer;
    return player;
}

void SoundPlayer::setShared(SoundPlayer* player)
{
    injected() = player;
}

QtSoundPlayer::QtSoundPlayer(std::function<bool()> hasAudioOutput, QObject* parent)
    : QObject(parent), m_hasAudioOutput(std::move(hasAudioOutput))
{
    if (!m_hasAudioOutput)
        m_hasAudioOutput = [] { return output() && output()->hasAudioOutput(); };
}

SoundOutput* QtSoundPlayer::output()
{
    static SoundOutput* const loaded = LoadableModule::loadOrSay<SoundOutput>(QStringLiteral("quenvar_sound.so"), "sound");
    return loaded;
}

void QtSoundPlayer::finishOne(const Completion& completion)
{
    --m_playing;
    if (completion)
        completion();
}

void QtSoundPlayer::completeSilently(const QString& wavPath, Completion completion)
{
    ++m_silent;
    const WavFileInfo info = headerOf(wavPath);
    const int wait = info.valid ? int(qMin<qint64>(info.durationMilliseconds, 60 * 1000)) : 0;
    QTimer::singleShot(wait, this, [this, completion] { finishOne(completion); });
}

void QtSoundPlayer::prepare()
{
    // Queued: whoever asks is in the middle of drawing what the user waits for.
    QTimer::singleShot(0, this, [this] { m_hasAudioOutput(); });
}

void QtSoundPlayer::play(const QString& wavPath, Completion completion)
{
    ++m_playing;
    SoundOutput* out = m_hasAudioOutput() ? output() : nullptr;
    if (!out) {
        completeSilently(wavPath, std::move(completion));
        return;
    }
    const WavFileInfo info = headerOf(wavPath);
    const int patience = int(qMin<qint64>(info.valid ? info.durationMilliseconds : 0, 60 * 1000)) + 5000;
    out->play(wavPath, patience, this, [this, completion, wavPath](bool heard) {
        if (heard)
            finishOne(completion);
        else
            completeSilently(wavPath, completion);
    });
}
