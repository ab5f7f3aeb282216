#include "platform/kit/QtSoundPlayer.h"

#include "platform/kit/WavFileInfo.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <memory>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {
SoundPlayer*& injected()
{
    static SoundPlayer* player = nullptr;
    return player;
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
        m_hasAudioOutput = [] { return !QMediaDevices::audioOutputs().isEmpty(); };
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
    const WavFileInfo info = WavFileInfo::fromFile(wavPath);
    const int wait = info.valid ? int(qMin<qint64>(info.durationMilliseconds, 60 * 1000)) : 0;
    QTimer::singleShot(wait, this, [this, completion] { finishOne(completion); });
}

void QtSoundPlayer::play(const QString& wavPath, Completion completion)
{
    ++m_playing;
    if (!m_hasAudioOutput()) {
        completeSilently(wavPath, std::move(completion));
        return;
    }
    auto* effect = new QSoundEffect(this);
    auto done = std::make_shared<bool>(false);
    auto finish = [this, effect, done, completion, wavPath](bool heard) {
        if (*done)
            return;
        *done = true;
        effect->deleteLater();
        if (heard)
            finishOne(completion);
        else
            completeSilently(wavPath, completion);
    };
    connect(effect, &QSoundEffect::statusChanged, this, [effect, finish, done] {
        if (*done)
            return;
        if (effect->status() == QSoundEffect::Error)
            finish(false);
        else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
    });
    connect(effect, &QSoundEffect::playingChanged, this, [effect, finish] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            finish(true);
    });
    effect->setSource(QUrl::fromLocalFile(wavPath));
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
    // A backend that never answers must not keep the caller waiting for ever.
    const WavFileInfo info = WavFileInfo::fromFile(wavPath);
    const int patience = int(qMin<qint64>(info.valid ? info.durationMilliseconds : 0, 60 * 1000)) + 5000;
    QTimer::singleShot(patience, effect, [finish] { finish(true); });
}
