#pragma once

#include "chat/KtChatViewBaseCell.h"

class ActivityIndicatorView;
class Button;
class ChatBubbleView;

// A message row: the base cell's head image with the bubble beside it and, for sent messages,
// the delivery state (a spinner while it goes out, a resend button when it failed).
class ChatMessageCell : public KtChatViewBaseCell
{
    Q_OBJECT
public:
    ChatMessageCell(const ChatRow& model, const QString& reuseIdentifier, QWidget* parent = nullptr);

    static int heightForMessageModel(const ChatRow& model);
    void setMessageModel(const ChatRow& model) override;

    ChatBubbleView* bubbleView() const { return m_bubble; }
    Button* resendButton() const { return m_resend; }
    ActivityIndicatorView* sendingIndicator() const { return m_sending; }

protected:
    void layoutSubviews() override;

private:
    void bubbleTapped();

    ChatBubbleView* m_bubble;
    Button* m_resend;
    ActivityIndicatorView* m_sending;
};
