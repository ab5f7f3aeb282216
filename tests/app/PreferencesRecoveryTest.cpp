// A signed-in home whose preferences lost entries but still read: the account stays signed in,
// the user hears of it once, and what the home's other files and the server hold comes back:
// the scale the link connects to, the account shown at sign-in, the push switch, the chat account.
#include "StartupFixture.h"

#include "app/RootScreenChoice.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PreferencesText.h"
#include "ui/Localizable.h"

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

const QString kSessionSignIn = QStringLiteral("/api/v5/users/session_sign_in.json");
const QString kOlderScale = QStringLiteral("C8:FD:19:00:00:01");
const QString kNewerScale = QStringLiteral("C8:FD:19:00:00:02");

} // namespace

enum class Damage { None, CutAfterTheSession, ChatAccountAndChosenScaleMissing, CutAndBoundScalesGone };

struct DamagedPreferences {
    Damage damage;
    bool damaged;
    const char* name;
    int linesLost = 0;
    bool uncounted = false;  // cut short: the lines after the cut are not counted
};

class PreferencesRecoveryTest : public StartupTest, public ::testing::WithParamInterface<DamagedPreferences>
{
protected:
    // The preferences and files a sign-in with two bound scales leaves.
    void signInWithTwoScales()
    {
        signInAsOwner();
        QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", kOlderScale}, {"scale_type", "2"}},
                                                      QVariantMap{{"mac", kNewerScale}, {"scale_type", "4"}}});
        for (const auto& [key, value] : QList<QPair<QString, QVariant>>{
                 {RootScreenChoice::versionKey(), RootScreenChoice::appVersion()},
                 {"DefaultSession", "old-session"},
                 {"DefaultShowEmail", "13800138000"},
                 {"DoReceivePush", false},
                 {"allowedDevice", kNewerScale},
                 {"appLoadMore", true},
                 {"username_im", "im1024"},
                 {"password_im", "im-secret"}})
            defaults().setObject(value, key);
        defaults().synchronize();
    }
    static void cutAfterTheSession()
    {
        const QByteArray bytes = TestFiles::bytes(UserDefaults::filePath());
        const qsizetype session = bytes.indexOf("DefaultSession=");
        ASSERT_GE(session, 0);
        ASSERT_TRUE(TestFiles::write(UserDefaults::filePath(), bytes.left(bytes.indexOf('\n', session) + 8)));
    }
    static void damage(Damage damage)
    {
        switch (damage) {
        case Damage::None:
            return;
        case Damage::CutAfterTheSession:
            cutAfterTheSession();
            return;
        case Damage::ChatAccountAndChosenScaleMissing:
            for (const char* key : {"username_im", "password_im", "allowedDevice"})
                UserDefaults::standard().removeObjectForKey(QLatin1String(key));
            UserDefaults::standard().synchronize();
            return;
        case Damage::CutAndBoundScalesGone:
            cutAfterTheSession();
            QuenvarUserDefault::SaveMACAdress(std::nullopt);
            return;
        }
    }
    QStringList toldAlerts() const
    {
        QStringList told;
        for (AlertView* alert : AlertView::shownAlerts())
            told << alert->message();
        return told;
    }
};

TEST_P(PreferencesRecoveryTest, LostEntriesAreToldAndTakenBackFromTheHomeAndTheServer)
{
    const DamagedPreferences c = GetParam();
    server->on("POST", kSessionSignIn,
               ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({scaleDevice(kOlderScale),
                                                                               scaleDevice(kNewerScale)})}}));
    signInWithTwoScales();
    damage(c.damage);
    // A new launch reads the file as it is now.
    AppHome::setPath(TestEnvironment::homePath());
    launch();
    EXPECT_EQ(rootDescription(), QStringLiteral("mainScreen")) << "still signed in";
    const QString told = c.uncounted       ? Localizable::text(QStringLiteral("preferencesPartLost"))
                         : c.linesLost > 0 ? Localizable::text(QStringLiteral("preferencesLinesLost")).arg(c.linesLost)
                                           : Localizable::text(QStringLiteral("preferencesDamaged"));
    EXPECT_EQ(toldAlerts().contains(told), c.damaged) << toldAlerts().join(u'|').toStdString();
    if (c.damaged)
        ASSERT_TRUE(waitUntil([&] { return requestedPaths(*server).contains(kSessionSignIn); }));
    else
        spin();
    EXPECT_EQ(requestedPaths(*server).contains(kSessionSignIn), c.damaged) << "the server is asked only then";
    ASSERT_TRUE(waitUntil([] { return UserDefaults::standard().stringForKey("username_im") == QLatin1String("im1024"); }));
    EXPECT_EQ(defaults().stringForKey("password_im"), QStringLiteral("im-secret"));
    EXPECT_EQ(defaults().stringForKey("allowedDevice"), kNewerScale) << "the scale the link connects to";
    EXPECT_EQ(QuenvarUserDefault::GetMACAdress().size(), 2);
    EXPECT_EQ(defaults().stringForKey("DefaultShowEmail"), QStringLiteral("13800138000"));
    EXPECT_EQ(defaults().stringForKey("DefaultSession"), QStringLiteral("old-session"));
    EXPECT_EQ(defaults().boolForKey("DoReceivePush"), c.damage != Damage::None && c.damage != Damage::ChatAccountAndChosenScaleMissing)
        << "kept as it was where it was kept, else the app's default";
    // What was taken back is in a whole file: the next start finds nothing to tell.
    const PreferencesText::Reading written = PreferencesText::read(TestFiles::bytes(UserDefaults::filePath()));
    EXPECT_FALSE(written.damaged());
    EXPECT_EQ(written.values.value("allowedDevice").toString(), kNewerScale);
    EXPECT_EQ(written.values.value("username_im").toString(), QStringLiteral("im1024"));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, PreferencesRecoveryTest,
    ::testing::Values(DamagedPreferences{Damage::None, false, "Whole"},
                      DamagedPreferences{Damage::CutAfterTheSession, true, "CutWithinAnEntryAfterTheSession", 0, true},
                      DamagedPreferences{Damage::ChatAccountAndChosenScaleMissing, true, "ChatAccountAndChosenScaleMissing"},
                      DamagedPreferences{Damage::CutAndBoundScalesGone, true, "CutAndTheBoundScalesFileGone", 0, true}),
    [](const ::testing::TestParamInfo<DamagedPreferences>& info) { return std::string(info.param.name); });
