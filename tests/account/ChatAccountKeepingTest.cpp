// Every road into an account leaves its chat account where the chat sign-in reads it, and the
// chat sign-in then takes the account onto the chat service; the road itself takes the account's
// chat session over from a phone signed in as it before.
#include "SignInRecords.h"

#include "account/NewAccountOwner.h"
#include "account/SignedInAccountStore.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ChatSignIn.h"
#include "api/ReplyEnvelope.h"
#include "app/StartupSignInStore.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "ui/CommonHelp.h"

#include "support/Ui.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A sign-up reply's data: the new account under "user".
QVariantMap signUpData(const QString& chatName, const QString& chatPassword)
{
    QVariantMap user = signInRecord();
    user.insert("username_im", chatName);
    user.insert("password_im", chatPassword);
    return {{"user", user}};
}

QVariantMap signInWithChat(const QString& chatName, const QString& chatPassword)
{
    QVariantMap record = signInRecord();
    record.insert("username_im", chatName);
    record.insert("password_im", chatPassword);
    return record;
}

// The chat of another phone, signed in as the account before this one.
class OtherPhonesChat : public ChatClient, public ChatClientDelegate
{
public:
    OtherPhonesChat() { addDelegate(this); }
    void didLoginFromOtherDevice() override { ++takenOver; }
    int takenOver = 0;
};

struct Road {
    const char* name;
    std::function<void(const QString&, const QString&)> enter;
};

// Every way an account comes onto the phone, given its chat account and chat password.
QList<Road> roadsIntoAnAccount()
{
    return {
        {"registration (by phone number, or from a QQ sign-in)",
         [](const QString& n, const QString& p) { NewAccountOwner::store(signUpData(n, p), "13800138000"); }},
        {"password sign-in",
         [](const QString& n, const QString& p) {
             SignedInAccountStore::store(signInWithChat(n, p), {true, false, "13800138000"});
         }},
        {"QQ sign-in of a bound account",
         [](const QString& n, const QString& p) { SignedInAccountStore::store(signInWithChat(n, p), {}); }},
        {"the welcome pages' session sign-in",
         [](const QString& n, const QString& p) { StartupSignInStore::keep(signInWithChat(n, p), "13800138000"); }},
    };
}

} // namespace

TEST(ChatAccountKeepingTest, EveryRoadIntoAnAccountLeavesTheChatAccountTheChatSignInUses)
{
    int i = 0;
    for (const Road& road : roadsIntoAnAccount()) {
        SCOPED_TRACE(road.name);
        QuenvarUserDefault::ClearAll();
        QuenvarDB().createDataBase();
        ChatClient* chat = ChatClient::sharedClient();
        chat->asyncLogoff();
        TestUi::settle();
        const QString name = QStringLiteral("quenvar%1").arg(100 + i++);
        road.enter(name, "chat-pass");

        EXPECT_EQ(ChatAccountCredentials::username(), name);
        EXPECT_EQ(ChatAccountCredentials::password(), "chat-pass");
        EXPECT_EQ(UserDefaults::standard().stringForKey("username_im"), name);

        // A new account is unknown to the chat service: it is registered, then signed in.
        ChatSignIn signIn;
        signIn.signInWithStoredAccount();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chat->isLoggedIn(); }, 5000));
        EXPECT_EQ(chat->loginUsername(), name);
        EXPECT_TRUE(chat->service().hasAccount(name));
    }
}

// Whatever page the sign-in lands on: the account's chat session is this phone's at once, and the
// other phone's chat, live until then, learns that it was signed out.
TEST(ChatAccountKeepingTest, EveryRoadIntoAnAccountTakesItsChatSessionOverAtOnce)
{
    ChatClient* chat = ChatClient::sharedClient();
    int i = 0;
    for (const Road& road : roadsIntoAnAccount()) {
        SCOPED_TRACE(road.name);
        QuenvarUserDefault::ClearAll();
        QuenvarDB().createDataBase();
        chat->asyncLogoff();
        TestUi::settle();
        const QString name = QStringLiteral("quenvar%1").arg(140 + i++);
        ASSERT_FALSE(chat->service().registerAccount(name, "chat-pass"));
        OtherPhonesChat otherPhone;
        bool otherSignedIn = false;
        otherPhone.asyncLoginWithUsername(name, "chat-pass", [&](const QVariantMap&, const std::optional<ChatError>& error) {
            otherSignedIn = !error;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return otherSignedIn; }, 5000));

        road.enter(name, "chat-pass");

        EXPECT_TRUE(QTest::qWaitFor([&] { return otherPhone.takenOver == 1; }, 5000)) << "no page asked for the chat";
        EXPECT_FALSE(otherPhone.isLoggedIn());
        EXPECT_TRUE(chat->isLoggedIn());
        EXPECT_EQ(chat->loginUsername(), name);
    }
}

// A new account is as signed in as one that signed in: a session taken over on another phone
// signs it out with the words that say why, whichever road it came by.
TEST(ChatAccountKeepingTest, EveryRoadIntoAnAccountArmsTheSignOutOfASessionTakenOver)
{
    for (const Road& road : roadsIntoAnAccount()) {
        SCOPED_TRACE(road.name);
        QuenvarUserDefault::ClearAll();
        QuenvarDB().createDataBase();
        TestUi::dismissAlerts();
        ASSERT_FALSE(UserDefaults::standard().boolForKey("appLoadMore")) << "the wipe disarms it";
        road.enter("quenvar120", "chat-pass");
        EXPECT_TRUE(UserDefaults::standard().boolForKey("appLoadMore"));

        CommonHelp::doSomethingWhenCancle();
        EXPECT_EQ(TestUi::alertMessage(), SessionKickedMessage);
        EXPECT_TRUE(UserDefaults::standard().stringForKey("DefaultSession").isEmpty()) << "signed out";
        TestUi::dismissAlerts();
    }
}

TEST(ChatAccountKeepingTest, AnAccountAnOlderVersionKeptInItsOwnFileMovesIntoTheUserDefaults)
{
    const PropertyListFolder documents = PropertyListFolder::documents();
    ASSERT_TRUE(documents.save(ChatAccountCredentials::legacyFileName(),
                               QVariant(QVariantMap{{"username_im", "quenvar7"}, {"password_im", "old-secret"}})));

    EXPECT_EQ(ChatAccountCredentials::username(), "quenvar7");
    EXPECT_EQ(ChatAccountCredentials::password(), "old-secret");
    EXPECT_EQ(UserDefaults::standard().stringForKey("password_im"), "old-secret");
    EXPECT_FALSE(QFile::exists(documents.filePath(ChatAccountCredentials::legacyFileName()))) << "moved, not copied";

    // A file left beside an account signed in since is the older one: the newer stays.
    ASSERT_TRUE(documents.save(ChatAccountCredentials::legacyFileName(),
                               QVariant(QVariantMap{{"username_im", "quenvar3"}, {"password_im", "older"}})));
    EXPECT_EQ(ChatAccountCredentials::username(), "quenvar7");
    EXPECT_EQ(ChatAccountCredentials::password(), "old-secret");
    EXPECT_FALSE(QFile::exists(documents.filePath(ChatAccountCredentials::legacyFileName())));
}

TEST(ChatAccountKeepingTest, SigningOutForgetsTheChatAccount)
{
    ChatAccountCredentials::save("quenvar8", "chat-pass");
    QuenvarUserDefault::ClearAll();
    EXPECT_TRUE(ChatAccountCredentials::username().isEmpty());
    EXPECT_TRUE(ChatAccountCredentials::password().isEmpty());
}
