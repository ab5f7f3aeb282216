#pragma once

#include "DevServerContext.h"

#include <QDateTime>
#include <QString>

class QObject;

// The maker's customer service in the chat. The system tab's feedback opens a conversation with
// the chat account "admin": what users write there is taken in as feedback, beside what the
// feedback page posts, for the keeper to read; the keeper's answer (DevServerAdmin::answerFeedback)
// goes back into the writer's conversation as a message from "admin". Both go through the chat service folder the app is
// given (--chat-service); without one there is no mailbox.
class FeedbackMailbox
{
public:
    explicit FeedbackMailbox(DevServerContext& context) : m_context(context) {}

    static QString chatAccount();  // "admin"

    // Takes every message waiting in the mailbox into the feedbacks, each once, with its writer's
    // chat account and account (when the writer is one of the server's accounts), and logs each
    // one's number for the keeper. How many were taken in.
    int takeIn();
    // Takes in now and whenever the mailbox changes, for as long as `owner` lives.
    void watch(QObject* owner);

    // Sends `text` to `writer`'s conversation with "admin"; false when the service did not take it.
    bool sendAnswer(const QString& writer, const QString& text, QDateTime* sentAt);

private:
    DevServerContext& m_context;
};
