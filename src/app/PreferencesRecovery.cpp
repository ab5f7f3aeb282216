#include "app/PreferencesRecovery.h"

#include "account/SignedInAccountStore.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ChatSignIn.h"
#include "app/RootScreenChoice.h"
#include "api/QuenvarClient.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/LossOwed.h"
#include "platform/foundation/PreferencesLossNote.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"
#include "ui/ServerErrorText.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

using CommonHelp::textOf;

const QString kShownAccount = QStringLiteral("DefaultShowEmail");
const QString kSession = QStringLiteral("DefaultSession");
const QString kReceivePush = QStringLiteral("DoReceivePush");
const QString kAllowedDevice = QStringLiteral("allowedDevice");
const QString kChatUser = QStringLiteral("username_im");
const QString kChatPassword = QStringLiteral("password_im");

// Signed in as far as the preferences still tell: a stored account with its session, and this
// version's record. Without the record the start sends the account to the sign-in screen; with an
// older version's the welcome pages sign in with the session again, which stores it all anew.
bool signedInWithPreferences()
{
    const UserDefaults& defaults = UserDefaults::standard();
    return !QuenvarUserDefault::GetCurrentUser().isEmpty() && !QuenvarUserDefault::NeedToLoad()
           && !defaults.stringForKey(kSession).isEmpty()
           && defaults.stringForKey(RootScreenChoice::versionKey()) == RootScreenChoice::appVersion();
}

bool holdsText(const QString& key)
{
    const QVariant value = UserDefaults::standard().objectForKey(key);
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

// The account's session as the home still holds it: in the preferences, else in the account's
// own file or the store, which every sign-in writes with it.
QString sessionOfTheAccount()
{
    if (holdsText(kSession))
        return UserDefaults::standard().stringForKey(kSession);
    const QString key = QStringLiteral("terminal_user_session_key");
    const QString inTheAccountFile = textOf(QuenvarUserDefault::GetCurrentUser().value(key));
    if (!inTheAccountFile.isEmpty())
        return inTheAccountFile;
    return textOf(DBUser().readWithUid(QStringLiteral("1")).value_or(QVariantMap()).value(key));
}

void chooseNewestBoundScale()
{
    const QVariantList scales = QuenvarUserDefault::GetMACAdress();
    if (scales.isEmpty() || UserDefaults::standard().contains(kAllowedDevice))
        return;
    // As a sign-in chooses it.
    UserDefaults::standard().setObject(textOf(scales.last().toMap().value(QStringLiteral("mac"))), kAllowedDevice);
}

// What the account's own files hold.
void takeBackFromTheHome()
{
    UserDefaults& defaults = UserDefaults::standard();
    if (!holdsText(kSession))
        defaults.setObject(sessionOfTheAccount(), kSession);
    // Lost with the lines around it: the welcome pages of a version are not shown again for it.
    if (!holdsText(RootScreenChoice::versionKey()))
        defaults.setObject(RootScreenChoice::appVersion(), RootScreenChoice::versionKey());
    if (!defaults.contains(kShownAccount)) {
        const QString login = textOf(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("user_name")));
        if (!login.isEmpty())
            defaults.setObject(login, kShownAccount);
    }
    // Every version's first start turns it on; a choice to turn it off is not kept elsewhere.
    if (!defaults.contains(kReceivePush))
        defaults.setBool(true, kReceivePush);
    if (!defaults.contains(QStringLiteral("appLoadMore")))
        defaults.setBool(true, QStringLiteral("appLoadMore"));
    chooseNewestBoundScale();
    defaults.synchronize();
}

bool needsTheServer()
{
    const UserDefaults& defaults = UserDefaults::standard();
    return !defaults.contains(kChatUser) || !defaults.contains(kChatPassword)
           || QuenvarUserDefault::GetMACAdress().isEmpty() || !defaults.contains(kShownAccount);
}

// The account as the server holds it: its chat account, its bound scales and its login.
// `answered` runs once they are taken back.
void takeBackFromTheServer(std::function<void()> answered = {})
{
    QVariantMap params{{QStringLiteral("terminal_user_session_key"), UserDefaults::standard().stringForKey(kSession)}};
    QuenvarClient::sharedClient()->LoadWithSession(params, [answered](const QVariant& result,
                                                                      const std::optional<ClientError>& error) {
        if (ServerErrorText::isSessionKicked(error)) {
            CommonHelp::doSomethingWhenCancle();
            return;
        }
        const QVariant user = result.toMap().value(QStringLiteral("user"));
        // Unanswered, the missing keys are asked for again at the next start.
        if (error || user.typeId() != QMetaType::QVariantMap || QuenvarUserDefault::NeedToLoad())
            return;
        const QVariantMap record = user.toMap();
        UserDefaults& defaults = UserDefaults::standard();
        if (!defaults.contains(kChatUser) || !defaults.contains(kChatPassword)) {
            ChatAccountCredentials::save(textOf(record.value(kChatUser)), textOf(record.value(kChatPassword)));
            (new ChatSignIn(qApp))->signInWithStoredAccount();
        }
        if (QuenvarUserDefault::GetMACAdress().isEmpty()) {
            QuenvarUserDefault::SaveMACAdress(SignedInAccountStore::boundScales(record));
            chooseNewestBoundScale();
        }
        if (!defaults.contains(kShownAccount))
            defaults.setObject(textOf(QuenvarUserDefault::SetLoadServerUserInfoToDic(record).value(QStringLiteral("user_name"))),
                               kShownAccount);
        defaults.synchronize();
        if (answered)
            answered();
    });
}

// How many lines were lost, when the file lost only lines it still held; what was taken back
// either way. A file cut short lost lines nothing counts: no number is told then.
// Owed until the user has answered it: a kill before then tells it again at the next start.
void tell(int linesLost, bool uncounted)
{
    const QString message = uncounted       ? Localizable::text(QStringLiteral("preferencesPartLost"))
                            : linesLost > 0 ? Localizable::text(QStringLiteral("preferencesLinesLost")).arg(linesLost)
                                            : Localizable::text(QStringLiteral("preferencesDamaged"));
    QTimer::singleShot(0, qApp, [message] {
        (new AlertView(Localizable::text(QStringLiteral("warm_alert")), message, Localizable::text(QStringLiteral("ok")), {},
                       [](int) { PreferencesLossNote(UserDefaults::filePath()).told(); }))
            ->show();
    });
}

} // namespace

namespace PreferencesRecovery {

const QStringList& keysOfASignedInHome()
{
    static const QStringList keys{kShownAccount, kChatUser, kChatPassword, kReceivePush};
    return keys;
}

bool isDamaged()
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (defaults.unreadableNow() || QuenvarUserDefault::GetCurrentUser().isEmpty() || QuenvarUserDefault::NeedToLoad())
        return false;
    // Lines lost, or the version record every start keeps (the whole file emptied, or of another
    // kind): the account stands wherever its session still does.
    if (defaults.linesLostWhenRead() > 0 || defaults.lossUncountedWhenRead() || !holdsText(RootScreenChoice::versionKey()))
        return !sessionOfTheAccount().isEmpty();
    if (!signedInWithPreferences())
        return false;
    for (const QString& key : keysOfASignedInHome()) {
        if (!defaults.contains(key))
            return true;
    }
    // The link connects only to the chosen scale: bound scales and none chosen leave the scale
    // unconnected for good.
    return !QuenvarUserDefault::GetMACAdress().isEmpty() && !defaults.contains(kAllowedDevice);
}

bool recoverAtStart()
{
    if (!isDamaged()) {
        // No account stands to be told of its settings: the sign-in screen says what it must.
        if (!UserDefaults::standard().unreadableNow())
            PreferencesLossNote(UserDefaults::filePath()).told();
        return false;
    }
    takeBackFromTheHome();
    if (needsTheServer())
        takeBackFromTheServer();
    tell(UserDefaults::standard().linesLostWhenRead(), UserDefaults::standard().lossUncountedWhenRead());
    return true;
}

void takeBoundScalesBack()
{
    static bool asking = false;
    const LossOwed owed = QuenvarUserDefault::boundScalesLoss();
    if (asking || !owed.owed())
        return;
    // No account stands: its next sign-in brings its scales with it.
    if (QuenvarUserDefault::GetCurrentUser().isEmpty() || QuenvarUserDefault::NeedToLoad()
        || !holdsText(kSession)) {
        owed.done();
        return;
    }
    // Asked once per run: unanswered, they are asked for again at the next start.
    asking = true;
    QTimer::singleShot(0, qApp, [] {
        takeBackFromTheServer([] {
            QuenvarUserDefault::boundScalesLoss().done();
            asking = false;
        });
    });
}

} // namespace PreferencesRecovery
