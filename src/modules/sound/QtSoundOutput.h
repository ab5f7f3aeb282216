#pragma once

#include "platform/kit/SoundOutput.h"

#include <QObject>

// The sound module: plays through QSoundEffect on the system's audio output.
class QtSoundOutput : public QObject, public SoundOutput
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuenvarSoundOutput_iid)
    Q_INTERFACES(SoundOutput)
public:
    bool hasAudioOutput() const override;
    void play(const QString& wavPath, int patienceMs, QObject* owner, std::function<void(bool heard)> finished) override;
};
