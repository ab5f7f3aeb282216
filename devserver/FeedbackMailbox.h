#pragma once

#include "DevServerContext.h"
#include "RecentEvents.h"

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
    // one's number for the keeper. How many were taken in. The feedback page's bounds hold: a
    // text past its length, or past a writer's feedbacks an hour, is not kept and the writer is
    // told why in the chat (once an hour for the second); a message file too large for any such
    // text goes unread.
    int takeIn();
    // Takes in now and whenever the mailbox changes, for as long as `owner` lives.
    void watch(QObject* owner);

    // Sends `text` to `writer`'s conversation with "admin"; false when the service did not take it.
    bool sendAnswer(const QString& writer, const QString& text, QDateTime* sentAt);

    // The largest message file read: a text of the page's length fits many times over.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

private:
    // Tells `writer` in the chat why a feedback was not kept.
    void tellWriter(const QString& writer, const QString& why);

    DevServerContext& m_context;
    RecentEvents m_feedbacks{3600};
    RecentEvents m_toldTooMany{3600};
};
