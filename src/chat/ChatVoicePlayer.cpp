#include "chat/ChatVoicePlayer.h"

#include "platform/kit/SoundPlayer.h"

#include <memory>

namespace {

// The kit's sound player ends every sound itself, also without an output device; a stopped
// clip's end is not passed on.
class KitVoicePlayer : public ChatVoicePlayer
{
public:
    void play(const QString& wavPath, std::function<void()> finished) override
    {
        const int clip = ++m_clip;
        m_playing = true;
        SoundPlayer::shared()->play(wavPath, [this, clip, finished] {
            if (clip != m_clip)
                return;
            m_playing = false;
            if (finished)
                finished();
        });
    }
    void stop() override
    {
        ++m_clip;
        m_playing = false;
    }
    bool isPlaying() const override { return m_playing; }
    void setUsesReceiver(bool receiver) override { m_receiver = receiver; }

private:
    int m_clip = 0;
    bool m_playing = false;
    bool m_receiver = false;
};

ChatVoicePlayer*& chosenVoicePlayer()
{
    static ChatVoicePlayer* player = nullptr;
    return player;
}

} // namespace

ChatVoicePlayer* ChatVoicePlayer::shared()
{
    static KitVoicePlayer appPlayer;
    return chosenVoicePlayer() ? chosenVoicePlayer() : &appPlayer;
}

void ChatVoicePlayer::setShared(ChatVoicePlayer* player)
{
    chosenVoicePlayer() = player;
}
