#pragma once

#include "DevServerContext.h"

#include <QString>

// What only the server's keeper changes, from the command line (`quenvar-devserver --data DIR
// --make-manager PHONE`, ...): making an account a circle manager or a health expert,
// reviewing a library submission and answering feedback written in the chat. Each answers a line for the keeper: what was done, or why not.
class DevServerAdmin
{
public:
    explicit DevServerAdmin(DevServerContext& context) : m_context(context) {}

    struct Outcome
    {
        bool done = false;
        QString text;
    };

    // role_type 2; an account that manages no circle yet gets one, "<name>的圈子".
    Outcome makeManager(const QString& login);
    // role_type 1, listed among the experts (category 营养师) with his name and head image.
    Outcome makeExpert(const QString& login);
    // The submission's review: accepted (3), or refused (2) with the reason the user is shown.
    Outcome reviewSubmission(qint64 submissionId, bool accepted, const QString& reason);
    // Answers feedback written in the chat (FeedbackMailbox): the text reaches the writer's
    // conversation with "admin" and is kept with the feedback. Messages still waiting in the
    // mailbox are taken in first, so the latest feedback can be answered.
    Outcome answerFeedback(qint64 feedbackId, const QString& text);

private:
    // The account of a login, with its name; empty when there is none.
    QVariantMap account(const QString& login);

    DevServerContext& m_context;
};
