#include "ui/ZazAzozuvTool.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "community/rules/Circle.h"
#include "community/rules/SharedMeasurementReport.h"
#include "community/rules/User.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/NavigationController.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/ServerRecordConverters.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/RequestFailure.h"
#include "ui/ServerErrorText.h"

#include <QPointer>

namespace {

bool& openingUser()
{
    static bool waiting = false;
    return waiting;
}

bool& openingMeasurement()
{
    static bool waiting = false;
    return waiting;
}

QPointer<LoadAnimationView> showOpeningOverlay(ViewController* controller)
{
    if (!controller)
        return {};
    return LoadAnimationView::startOnPage(controller, nullptr);
}

void endOverlay(const QPointer<LoadAnimationView>& overlay)
{
    if (overlay) {
        overlay->stopAnimating();
        overlay->deleteLater();
    }
}

void push(ViewController* controller, ViewController* page)
{
    if (NavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->pushViewController(page, true);
    else
        page->deleteLater();
}

// The detail of a user, as the profile page takes it.
void openDetail(ViewController* controller, const QVariantMap& data)
{
    const QVariantList purview = data.value(QStringLiteral("purview")).toList();
    Destination<QVariantList, int, QString, QVariantMap>& profile = Destinations::relationProfilePage;
    if (NumberText::intValue(data.value(QStringLiteral("relation_flag"))) != 1) {
        push(controller, profile.make(purview, 0, QStringLiteral("3"), data));
        return;
    }
    const int group = NumberText::intValue(data.value(QStringLiteral("group_flag")));
    if (group == 1) {
        const QVariantMap record = QuenvarUserDefault::SetUserListToDic(data, QStringLiteral("1"));
        DBUser().saveUserInfo(record, 1);
        push(controller, profile.make(purview, 0, QStringLiteral("1"), record));
    } else if (group == 2) {
        DBFriend().saveFriendInfo(data);
        push(controller, profile.make(purview, 0, QStringLiteral("2"), data));
    }
}

// Takes the one user-or-circle opening with its overlay; false while another waits or offline.
bool beginOpening(ViewController* controller, QPointer<LoadAnimationView>* overlay)
{
    if (openingUser())
        return false;
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return false;
    }
    openingUser() = true;
    *overlay = showOpeningOverlay(controller);
    return true;
}

// A circle's account: its details come from the server, whatever circle the caller is in.
void openCircle(const User& user, ViewController* controller, const QString& own)
{
    QPointer<LoadAnimationView> overlay;
    if (!beginOpening(controller, &overlay))
        return;
    QVariantMap parameters{{"club_id", user.userId()}, {"user_id", own}, {"role_type", "2"}};
    QPointer<ViewController> screen(controller);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_detail(
        parameters, [screen, overlay](const QVariant& data, const std::optional<ClientError>& error) {
            openingUser() = false;
            endOverlay(overlay);
            if (!screen)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                RequestFailure::handle(screen, error);
                return;
            }
            push(screen, Destinations::circleDetails.make(Circle(data.toMap()).toDic()));
        });
}

void openReport(ViewController* controller, const QVariantMap& measurement, const User& author)
{
    const QString name = ZazAzozuvTool::getRemarkWithUserId(author.userId(), author.accountName());
    push(controller, Destinations::measurementReport.make(
                         SharedMeasurementReport::values(measurement),
                         SharedMeasurementReport::userInfo(name, author.avatar(), measurement, author.userId()),
                         SharedMeasurementReport::score(measurement)));
}

} // namespace

bool ZazAzozuvTool::isOpeningMeasurement()
{
    return openingMeasurement();
}

void ZazAzozuvTool::toMeasurementWithId(const QString& measurementId, ViewController* controller, const User& author)
{
    if (openingMeasurement())
        return;
    QPointer<LoadAnimationView> overlay;
    if (controller)
        overlay = LoadAnimationView::startCentredOn(controller);
    if (!QuenvarClient::isReachable()) {
        endOverlay(overlay);
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("noNetWork")));
        return;
    }
    openingMeasurement() = true;
    QVariantMap parameters{{"measurement_id", measurementId}};
    QPointer<ViewController> screen(controller);
    QuenvarClient::sharedClient()->getSingleMeasurementData(
        parameters, [screen, overlay, author](const QVariant& data, const std::optional<ClientError>& error) {
            openingMeasurement() = false;
            endOverlay(overlay);
            if (error) {
                if (ServerErrorText::isSessionKicked(error)) {
                    RequestFailure::handle(screen, error);
                    return;
                }
                CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
                return;
            }
            const QVariant measurement = data.toMap().value(QStringLiteral("measurements"));
            if (measurement.typeId() != QMetaType::QVariantMap) {
                CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("EditDiaryViewController_noRealativeData")));
                return;
            }
            if (screen)
                openReport(screen, measurement.toMap(), author);
        });
}

bool ZazAzozuvTool::isOpeningUser()
{
    return openingUser();
}

void ZazAzozuvTool::checkUserInfoWithUser(const User& user, ViewController* controller, const QString& clubId)
{
    const QString own = DBUser().getUserServerID();
    if (user.roleType() == 1) {
        push(controller, Destinations::healthExpertDetails.make(user.userId()));
        return;
    }
    if (user.roleType() == 2) {
        openCircle(user, controller, own);
        return;
    }
    if (user.roleType() != 0)
        return;
    if (NumberText::intValue(user.userId()) == NumberText::intValue(own)) {
        const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
        push(controller, Destinations::profilePage.make(owner.value(QStringLiteral("account_name")).toString(), false, owner));
        return;
    }
    QPointer<LoadAnimationView> overlay;
    if (!beginOpening(controller, &overlay))
        return;
    QVariantMap parameters{{"user_id", own}, {"view_id", user.userId()}};
    if (!clubId.isEmpty())
        parameters.insert(QStringLiteral("club_id"), clubId);
    QPointer<ViewController> screen(controller);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_detail(
        parameters, [screen, overlay](const QVariant& data, const std::optional<ClientError>& error) {
            openingUser() = false;
            endOverlay(overlay);
            if (!screen)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                RequestFailure::handle(screen, error);
                return;
            }
            openDetail(screen, data.toMap());
        });
}
