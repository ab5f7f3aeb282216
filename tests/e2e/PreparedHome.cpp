#include "PreparedHome.h"

#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/HeadImageFile.h"
#include "api/QuenvarClient.h"
#include "app/RootScreenChoice.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarDB.h"
#include "ui/SignOutHooks.h"

#include "support/ClientCompletionRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

void PreparedHome::signInOn(const QString& home, bool signedOutAfter) const
{
    const QString ownHome = AppHome::path();
    AppHome::setPath(home);
    // Whatever fails below, this process lets go of the home before it returns.
    struct LeaveHome
    {
        QString path;
        ~LeaveHome()
        {
            UserDefaults::standard().synchronize();
            AppHome::setPath(path);
        }
    } leave{ownHome};

    QuenvarDB().createDataBase();
    if (!headImage.isEmpty()) {
        // The registration form leaves the chosen picture here for the sign-up to send.
        QDir().mkpath(QFileInfo(HeadImageFile::path()).absolutePath());
        QFile picture(HeadImageFile::path());
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.write(headImage) == headImage.size());
    }
    const QVariantMap user = signUpOnDevServer(
        {{"user_name", phone}, {"password", password}, {"account_name", accountName},
         {"birthday", "1988-03-14"}, {"height", "165"}, {"gender", "0"}, {"waistline", "72"}, {"hip", "92"},
         {"avatar_have_flag", headImage.isEmpty() ? "0" : "1"}});
    if (user.isEmpty())
        return;

    ClientCompletionRecorder bound;
    QVariantMap device{{"terminal_user_session_key", user.value("terminal_user_session_key")},
                       {"mac", scaleAddress}, {"scale_type", scaleType}, {"actual_device_type", scaleModel}, {"demo", ""}};
    QuenvarClient::sharedClient()->saveDevice(device, bound.block());
    ASSERT_TRUE(bound.wait());
    ASSERT_FALSE(bound.error()) << bound.error()->domain().toStdString();

    ClientCompletionRecorder signedIn;
    QuenvarClient::sharedClient()->Load({{"user_name", phone}, {"password", password}}, signedIn.block());
    ASSERT_TRUE(signedIn.wait());
    ASSERT_FALSE(signedIn.error()) << signedIn.error()->domain().toStdString();
    ASSERT_TRUE(SignedInAccountStore::hasBoundScales(signedIn.result().toMap()));
    SignedInAccountStore::Options options;
    options.shownAccount = phone;
    SignedInAccountStore::store(signedIn.result().toMap(), options);
    RootScreenChoice::recordWelcomeForThisVersion();
    if (signedOutAfter) {
        SignOutHooks::wipeSignedInState();
        SignOutHooks::clearCurrentUser();
    }
}
