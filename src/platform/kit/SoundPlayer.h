#pragma once

#include <QString>

#include <functional>

// Plays short WAV sounds, fire and forget: the caller keeps nothing, and the completion runs on
// the main thread once the sound has ended (or could not be played). The app's one player is
// shared(); tests put their own in its place.
class SoundPlayer
{
public:
    using Completion = std::function<void()>;

    virtual ~SoundPlayer() = default;
    virtual void play(const QString& wavPath, Completion completion = nullptr) = 0;
    // Readies the output for a sound that is about to come, so that sound does not wait for it.
    // Returns at once; the work is done later from the event loop.
    virtual void prepare() {}

    static SoundPlayer* shared();
    // Not owned; null restores the default player.
    static void setShared(SoundPlayer* player);
};
