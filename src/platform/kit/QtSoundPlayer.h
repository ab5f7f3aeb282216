#pragma once

#include "platform/kit/SoundPlayer.h"

#include <QObject>

#include <functional>

class SoundOutput;

// Plays through the sound module (QSoundEffect), loaded at the first sound. Where the machine has
// no audio output, the module is missing, or the effect cannot play the file, it stays silent and
// still completes: after the sound's length when its header can be read, else at once (queued,
// never inside play()).
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    // `hasAudioOutput` answers whether a device is there; by default the sound module asks the
    // system.
    explicit QtSoundPlayer(std::function<bool()> hasAudioOutput = nullptr, QObject* parent = nullptr);

    void play(const QString& wavPath, Completion completion = nullptr) override;
    // Loads the module and asks for a device, as the first sound would.
    void prepare() override;

    // Sounds started and not yet completed.
    int playingCount() const { return m_playing; }
    // How many sounds completed without being heard.
    int silentCompletions() const { return m_silent; }

    // The sound module's output, loaded by the first call; null (said once on stderr) when the
    // module cannot be loaded.
    static SoundOutput* output();

private:
    void completeSilently(const QString& wavPath, Completion completion);
    void finishOne(const Completion& completion);

    std::function<bool()> m_hasAudioOutput;
    int m_playing = 0;
    int m_silent = 0;
};
