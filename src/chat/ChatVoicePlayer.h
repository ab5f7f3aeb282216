#pragma once

#include <QString>

#include <functional>

// Plays voice messages. `finished` runs once on the main thread when the clip has ended,
// whether or not an audio device answered; stop() ends the clip without it. The app's player
// goes through the kit's sound player; tests put their own in its place.
class ChatVoicePlayer
{
public:
    virtual ~ChatVoicePlayer() = default;
    virtual void play(const QString& wavPath, std::function<void()> finished) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // The earpiece instead of the loudspeaker.
    virtual void setUsesReceiver(bool receiver) = 0;

    static ChatVoicePlayer* shared();
    // Not owned; null restores the app's player.
    static void setShared(ChatVoicePlayer* player);
};
