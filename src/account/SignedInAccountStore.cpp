#include "account/SignedInAccountStore.h"

#include "account/rules/AccountOwnerRecord.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ChatSignIn.h"
#include "account/rules/HeightSampleStore.h"
#include "account/rules/ThirdPartyLogin.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/PushClient.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"
#include "ui/CommonHelp.h"

namespace {

QString textOf(const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return QString();
    return value.typeId() == QMetaType::QString ? value.toString() : NumberText::describe(value);
}

QVariantList devicesOf(const QVariantMap& record)
{
    const QVariant devices = record.value(QStringLiteral("devices"));
    return devices.typeId() == QMetaType::QVariantList ? devices.toList() : QVariantList();
}

} // namespace

QVariantMap SignedInAccountStore::store(const QVariantMap& record, const Options& options)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (options.forgetsQQSignIn)
        ThirdPartyLogin::removeQQLoginInformation();

    defaults.setBool(true, QStringLiteral("appLoadMore"));
    defaults.synchronize();
    ChatAccountCredentials::save(textOf(record.value(QStringLiteral("username_im"))),
                                 textOf(record.value(QStringLiteral("password_im"))));

    QVariantMap owner = QuenvarUserDefault::SetLoadServerUserInfoToDic(record);
    owner.insert(QStringLiteral("id"), QStringLiteral("1"));
    owner.insert(QStringLiteral("usertype"), QStringLiteral("0"));
    owner.insert(QStringLiteral("password"), QStringLiteral(""));
    AccountOwnerRecord::save(owner);

    if (options.savesHeightSample)
        saveHeightIntoHealthStore(heightInMetres(owner));

    // The measuring scale is taken from the upper-cased list so the two always match.
    const QVariantList scales = boundScales(record);
    QuenvarUserDefault::SaveMACAdress(scales);
    if (!scales.isEmpty()) {
        defaults.setObject(textOf(scales.last().toMap().value(QStringLiteral("mac"))), QStringLiteral("allowedDevice"));
        defaults.synchronize();
    }

    defaults.setObject(options.shownAccount, QStringLiteral("DefaultShowEmail"));
    defaults.setObject(textOf(owner.value(QStringLiteral("terminal_user_session_key"))), QStringLiteral("DefaultSession"));
    defaults.synchronize();
    // The account's chat session is this phone's from now on: a phone signed in as the account
    // before learns at once that it was signed out, whatever page either of them shows.
    ChatSignIn::shared()->signInWithStoredAccount();

    PushClient::setAlias(textOf(owner.value(QStringLiteral("serverID"))), CommonHelp::tagsAliasCallback);
    return owner;
}

QVariantList SignedInAccountStore::boundScales(const QVariantMap& record)
{
    QVariantList scales;
    for (const QVariant& device : devicesOf(record)) {
        if (device.typeId() != QMetaType::QVariantMap) {
            scales.append(device);
            continue;
        }
        QVariantMap scale = device.toMap();
        const QVariant mac = scale.value(QStringLiteral("mac"));
        if (mac.isValid() && !NullMarker::is(mac))
            scale.insert(QStringLiteral("mac"), textOf(mac).toUpper());
        scales.append(scale);
    }
    return scales;
}

bool SignedInAccountStore::hasBoundScales(const QVariantMap& record)
{
    return !devicesOf(record).isEmpty();
}

double SignedInAccountStore::heightInMetres(const QVariantMap& owner)
{
    const float centimetres = NumberText::floatValue(owner.value(QStringLiteral("height")));
    return NumberText::doubleValue(NumberText::format("%.2f", centimetres / 100));
}

void SignedInAccountStore::saveHeightIntoHealthStore(double metres)
{
    HeightSampleStore* store = HeightSampleStore::shared();
    if (!store || !store->isHealthDataAvailable())
        return;
    if (NumberText::intValue(QuenvarUserDefault::getusertype()) != 0)
        return;
    // A profile without a height holds 0; the health store would take it as a measured height.
    if (!(metres > 0))
        return;
    store->saveHeightSample(metres, Clock::now());
}
