#pragma once

#include "chat/ChatViewController.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <QPointer>

#include <gtest/gtest.h>

// A second account on the same service folder, in a client of its own: the partner.
class PartnerClient : public ChatClient, public ChatClientDelegate
{
public:
    PartnerClient() { addDelegate(this); }
    void didReceiveMessage(const ChatMessage& message) override { received.append(message); }
    QList<ChatMessage> received;
};

// The signed-in user "alice" chatting with "bob" in a window of the chosen height.
class ChatFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void signUpAndIn(ChatClient& client, const QString& name);
    ChatViewController* open(const QString& chatter = QStringLiteral("bob"), const QString& isAdmin = QStringLiteral("0"));
    // Leaves the chat and opens it anew, as a user coming back later.
    ChatViewController* reopen(const QString& isAdmin = QStringLiteral("0"));
    void settleRows();
    // The rows as a user reads them: "T <time>" and "<direction> <content>".
    QStringList shownRows() const;
    int messageRows() const;
    QWidget* cellOfRow(int row) const;
    // Bob sends to alice, the message stamped at `at` (the clock is fixed meanwhile).
    void partnerSends(const QString& text, const QDateTime& at = QDateTime());
    void useScreenHeight(int height);

    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
    QPointer<ChatViewController> chat;
    PartnerClient bob;
};
