#include "app/VersionCheck.h"

#include "app/AppDelegate.h"
#include "app/RootScreenChoice.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "store/QuenvarDBManager.h"
#include "store/SignOutWipe.h"
#include "ui/LinkOpening.h"
#include "ui/Localizable.h"

#include <QUrl>

#include <memory>

namespace {
constexpr int kUpdateRequired = 1;

QString text(const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return QString();
    return value.typeId() == QMetaType::QString ? value.toString() : NumberText::describe(value);
}

void setNotNewest(bool notNewest)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QStringLiteral("appNotToNewestVersion");
    // Absent reads as NO too. The sign-in screen's wipe removes a NO at every signed-out start, so
    // writing it back after each failed check would rewrite the preferences twice a start and
    // wait for the disk at every quit.
    if (!notNewest && !defaults.contains(key))
        return;
    defaults.setBool(notNewest, key);
    defaults.synchronize();
}
} // namespace

VersionCheck::VersionCheck(QObject* parent) : QObject(parent) {}

QString VersionCheck::updateTitle() { return Localizable::text(QStringLiteral("AppDelegate_updatetitle")); }
QString VersionCheck::updateButton() { return Localizable::text(QStringLiteral("AppDelegate_update")); }
QString VersionCheck::laterButton() { return Localizable::text(QStringLiteral("AppDelegate_late")); }

void VersionCheck::getNewVersion()
{
    if (NumberText::intValue(m_youmustupdate) == 0 || !QuenvarClient::isReachable())
        return;
    QPointer<VersionCheck> self(this);
    QuenvarClient::sharedClient()->GetNewVersion({}, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->replied(result, error);
    });
}

void VersionCheck::replied(const QVariant& result, const std::optional<ClientError>& error)
{
    if (error || result.typeId() != QMetaType::QVariantMap) {
        setNotNewest(false);
        return;
    }
    const QVariantMap app = result.toMap().value(QStringLiteral("app")).toMap();
    m_youmustupdate = text(app.value(QStringLiteral("message_flag")));
    // No address (JSON null, or none at all) means there is nothing to download.
    const QVariant downloadUrl = app.value(QStringLiteral("download_url"));
    if (!downloadUrl.isValid() || NullMarker::is(downloadUrl))
        return;
    setNotNewest(true);
    m_versionUrl = text(downloadUrl);
    showNewVersionMessageWithUpdateValue(NumberText::intValue(m_youmustupdate), text(app.value(QStringLiteral("message"))));
}

AlertView* VersionCheck::showNewVersionMessageWithUpdateValue(int value, const QString& message)
{
    // The app delegate's one alert callback is told which alert was answered.
    auto shown = std::make_shared<QPointer<AlertView>>();
    auto answer = [shown](int index) { AppDelegate::sharedAppDelegate()->alertViewClickedButtonAtIndex(*shown, index); };
    AlertView* alert = value == kUpdateRequired
                           ? new AlertView(updateTitle(), message, updateButton(), {}, answer)
                           : new AlertView(updateTitle(), message, laterButton(), {updateButton()}, answer);
    *shown = alert;
    alert->show();
    return alert;
}

bool VersionCheck::isUpdateButtonTitle(const QString& title) const
{
    return title == updateButton();
}

void VersionCheck::acceptUpdate()
{
    QuenvarUserDefault::ClearAll();
    QuenvarDBManager::defaultDBManager()->deleteDBWithName();

    // Only a web address goes to the system; a server must not make the phone open anything else.
    const QUrl url(m_versionUrl);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        LinkOpening::open(url);

    // The store is empty now: the account's screens must not stay on show.
    AppDelegate::sharedAppDelegate()->setRootViewController(RootScreenChoice::signInRoot());
}
