#pragma once

#include "platform/sdk/ChatError.h"

#include <QString>

#include <functional>
#include <optional>

// Records voice messages into WAV files. The app's recorder reads the default microphone; tests
// put their own in its place.
class ChatVoiceRecorder
{
public:
    using Finished = std::function<void(const QString& wavPath, int seconds, const std::optional<ChatError>& error)>;

    virtual ~ChatVoiceRecorder() = default;
    virtual std::optional<ChatError> start(const QString& wavPath) = 0;
    // The clip, or an error (ChatError::RecordTooShort for a touch too short), on the main thread.
    virtual void stop(Finished finished) = 0;
    virtual void cancel() = 0;

    static ChatVoiceRecorder* shared();
    // Not owned; null restores the app's recorder.
    static void setShared(ChatVoiceRecorder* recorder);
};
