#pragma once

#include "platform/kit/SoundPlayer.h"

#include <QObject>

#include <functional>

// Plays through QSoundEffect. Where the machine has no audio output, or the effect cannot play
// the file, it stays silent and still completes: after the sound's length when its header can be
// read, else at once (queued, never inside play()).
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    // `hasAudioOutput` answers whether a device is there; by default the system is asked.
    explicit QtSoundPlayer(std::function<bool()> hasAudioOutput = nullptr, QObject* parent = nullptr);

    void play(const QString& wavPath, Completion completion = nullptr) override;

    // Sounds started and not yet completed.
    int playingCount() const { return m_playing; }
    // How many sounds completed without being heard.
    int silentCompletions() const { return m_silent; }

private:
    void completeSilently(const QString& wavPath, Completion completion);
    void finishOne(const Completion& completion);

    std::function<bool()> m_hasAudioOutput;
    int m_playing = 0;
    int m_silent = 0;
};
