#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

#include <functional>

// The audio device behind QtSoundPlayer. It lives in the sound module, loaded at the first sound,
// so Qt Multimedia and the sound server's libraries are not loaded at start-up.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual bool hasAudioOutput() const = 0;
    // Plays the WAV file. `finished` runs once, on the main thread: true
    // once it has been heard (or after `patienceMs`, for a backend that never answers), false when
    // it cannot be played. Sounds still playing are stopped with `owner`.
    virtual void play(const QString& wavPath, int patienceMs, QObject* owner, std::function<void(bool heard)> finished) = 0;
};

#define QuenvarSoundOutput_iid "org.quenvar.SoundOutput/1"
Q_DECLARE_INTERFACE(SoundOutput, QuenvarSoundOutput_iid)
