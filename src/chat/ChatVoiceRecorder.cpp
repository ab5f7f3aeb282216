#include "chat/ChatVoiceRecorder.h"

#include "platform/foundation/MainQueue.h"
#include "platform/kit/MediaDevices.h"

namespace {

const qint64 kShortestClipMs = 1000;

// Records through the media module's microphone.
class MicrophoneRecorder : public ChatVoiceRecorder
{
public:
    std::optional<ChatError> start(const QString& wavPath) override
    {
        QString reason;
        MediaDevices* devices = MediaDevices::load(&reason);
        if (devices && devices->startRecording(wavPath, &reason)) {
            m_path = wavPath;
            return std::nullopt;
        }
        m_path.clear();
        m_startError = reason.isEmpty() ? QStringLiteral("录音失败") : reason;
        return ChatError{ChatError::InvalidAccount, m_startError};
    }

    void stop(Finished finished) override
    {
        const QString path = m_path;
        m_path.clear();
        qint64 milliseconds = -1;
        if (!path.isEmpty()) {
            if (MediaDevices* devices = MediaDevices::load())
                milliseconds = devices->stopRecording();
        }
        std::optional<ChatError> error;
        if (path.isEmpty())
            error = ChatError{ChatError::InvalidAccount, m_startError.isEmpty() ? QStringLiteral("录音失败") : m_startError};
        else if (milliseconds < kShortestClipMs)
            error = ChatError{ChatError::RecordTooShort, QStringLiteral("录音时间太短")};
        const int seconds = int((milliseconds + 999) / 1000);
        MainQueue::post([finished, path, seconds, error] {
            if (finished)
                finished(error ? QString() : path, error ? 0 : seconds, error);
        });
    }

    void cancel() override
    {
        if (m_path.isEmpty())
            return;
        m_path.clear();
        if (MediaDevices* devices = MediaDevices::load())
            devices->cancelRecording();
    }

private:
    QString m_path;
    QString m_startError;
};

ChatVoiceRecorder*& chosenRecorder()
{
    static ChatVoiceRecorder* recorder = nullptr;
    return recorder;
}

} // namespace

ChatVoiceRecorder* ChatVoiceRecorder::shared()
{
    static MicrophoneRecorder microphone;
    return chosenRecorder() ? chosenRecorder() : &microphone;
}

void ChatVoiceRecorder::setShared(ChatVoiceRecorder* recorder)
{
    chosenRecorder() = recorder;
}
