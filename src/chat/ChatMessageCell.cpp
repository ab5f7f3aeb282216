#include "chat/ChatMessageCell.h"

#include "chat/ChatBubbleView.h"
#include "chat/ChatEventResponder.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/Button.h"
#include "platform/kit/StyleTokens.h"

#include "ui/PersonNames.h"

#include <QLabel>

namespace {

const int kBubbleGap = 5;
const int kStatusSide = 22;

} // namespace

ChatMessageCell::ChatMessageCell(const ChatRow& model, const QString& reuseIdentifier, QWidget* parent)
    : KtChatViewBaseCell(model, reuseIdentifier, parent)
{
    m_bubble = new ChatBubbleView(contentView());
    connect(m_bubble, &ChatBubbleView::tapped, this, &ChatMessageCell::bubbleTapped);
    connect(m_bubble, &ChatBubbleView::linkTapped, this, [this](const QString& url) {
        QVariantMap info = eventInfo();
        info.insert(QStringLiteral("url"), url);
        routerEventWithName(ChatRouterEvents::textUrlTap(), info);
    });
    m_resend = new Button(contentView());
    m_resend->setObjectName(QStringLiteral("resendButton"));
    m_resend->setTitle(QStringLiteral("!"));
    m_resend->setTitleColor(Qt::white);
    m_resend->setTitleFont(StyleTokens::font(14, QFont::Bold));
    m_resend->setBackgroundColor(QColor(230, 60, 60));
    m_resend->setCornerRadius(kStatusSide / 2);
    m_resend->hide();
    connect(m_resend, &Button::clicked, this,
            [this] { routerEventWithName(ChatRouterEvents::resendTap(), eventInfo()); });
    m_sending = new ActivityIndicatorView(QColor(120, 120, 120), contentView());
    m_sending->setObjectName(QStringLiteral("sendingIndicator"));
    m_sending->hide();
}

int ChatMessageCell::heightForMessageModel(const ChatRow& model)
{
    const int nameSpace = model.message.isGroup && !model.isSender ? nameHeight : 0;
    return qMax(KtChatViewBaseCell::heightForMessageModel(model),
                headTop + nameSpace + ChatBubbleView::sizeFor(model).height()) + headTop;
}

void ChatMessageCell::setMessageModel(const ChatRow& model)
{
    KtChatViewBaseCell::setMessageModel(model);
    if (model.message.isGroup) {
        // The sender as the phone knows him, else the name the group gave.
        PersonNames::Person sender;
        sender.chatAccount = model.message.from;
        sender.fallback = model.message.groupSenderName;
        nameLabel()->setText(PersonNames::shownName(sender));
        nameLabel()->setVisible(!model.isSender);
    }
    m_bubble->setModel(model);
    const bool sent = model.isSender;
    const ChatMessage::DeliveryState state = model.message.deliveryState;
    m_resend->setVisible(sent && state == ChatMessage::DeliveryState::Failed);
    const bool sending = sent && (state == ChatMessage::DeliveryState::Delivering || state == ChatMessage::DeliveryState::Pending);
    m_sending->setVisible(sending);
    if (sending)
        m_sending->startAnimating();
    else
        m_sending->stopAnimating();
    layoutSubviews();
}

void ChatMessageCell::layoutSubviews()
{
    KtChatViewBaseCell::layoutSubviews();
    if (!m_bubble)
        return;
    const ChatRow& model = messageModel();
    const QSize size = ChatBubbleView::sizeFor(model);
    const int x = model.isSender ? width() - headSide - headSize - kBubbleGap - size.width()
                                 : headSide + headSize + kBubbleGap;
    m_bubble->setGeometry(x, headTop, size.width(), size.height());
    const int statusX = model.isSender ? x - kStatusSide - 4 : x + size.width() + 4;
    const QRect status(statusX, headTop + (size.height() - kStatusSide) / 2, kStatusSide, kStatusSide);
    m_resend->setGeometry(status);
    m_sending->setGeometry(status);
}

void ChatMessageCell::bubbleTapped()
{
    QString event;
    switch (messageModel().kind()) {
    case ChatMessageBody::Kind::Voice: event = ChatRouterEvents::voiceBubbleTap(); break;
    case ChatMessageBody::Kind::Image: event = ChatRouterEvents::imageBubbleTap(); break;
    case ChatMessageBody::Kind::Location: event = ChatRouterEvents::locationBubbleTap(); break;
    case ChatMessageBody::Kind::Video: event = ChatRouterEvents::videoBubbleTap(); break;
    case ChatMessageBody::Kind::Text:
    case ChatMessageBody::Kind::File: return;
    }
    routerEventWithName(event, eventInfo());
}
