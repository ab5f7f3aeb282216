#include "CircleOfTwo.h"

#include "DevServerDatabase.h"
#include "DevServerProcess.h"

#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "platform/foundation/Json.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "store/DBUser.h"
#include "ui/Destinations.h"

#include "support/Ui.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

CircleOfTwo::CircleOfTwo(DevServerProcess& server, QString dataFolder) : m_server(server), m_dataFolder(std::move(dataFolder)) {}

CircleOfTwo::Account CircleOfTwo::signedIn()
{
    return {DBUser().findWithUid("1").value("serverID").toString(), DBUser().getUserSession()};
}

QVariantMap CircleOfTwo::sends(const Account& who, const QString& path, QUrlQuery form) const
{
    form.addQueryItem(QStringLiteral("terminal_user_session_key"), who.session);
    form.addQueryItem(QStringLiteral("user_id"), who.id);
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_server.apiBase() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) << path.toStdString();
    return Json::parse(reply->readAll()).toMap();
}

bool CircleOfTwo::serverExecutes(const QString& sql, const QVariantList& values) const
{
    DevServerDatabase database(m_dataFolder);
    QString error;
    if (!database.open(&error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    database.rows(QStringLiteral("PRAGMA busy_timeout = 10000"));
    const bool made = database.execute(sql, values);
    EXPECT_TRUE(made) << sql.toStdString();
    return made;
}

QString CircleOfTwo::makePublicCircle(const QString& name, const QString& description) const
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("club_name"), name);
    form.addQueryItem(QStringLiteral("description"), description);
    form.addQueryItem(QStringLiteral("club_purview"), QStringLiteral("1"));
    const QString clubId =
        makerSends(QStringLiteral("v5/healths/user_club_create.json"), form).value("data").toMap().value("club_id").toString();
    if (clubId.isEmpty()) {
        ADD_FAILURE() << "the circle was not made: " << m_server.log().toStdString();
        return {};
    }
    if (!serverExecutes(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                        {clubId.toLongLong(), member.id.toLongLong()}))
        return {};
    return clubId;
}

CircleOfTwo::Home CircleOfTwo::openHome(NavigationController* stack, const QString& clubId)
{
    stack->pushViewController(Destinations::createdCircleHome.make(QVariantMap{{"club_id", clubId}, {"club_type", 0}}), false);
    Home opened;
    opened.home = qobject_cast<CreatedCircleHomeViewController*>(stack->topViewController());
    opened.feed = opened.home ? qobject_cast<CreatedCircleHomePostsListViewController*>(opened.home->childAt(0)) : nullptr;
    if (!opened.home || !opened.feed) {
        ADD_FAILURE() << "no circle home with its feed";
        return {};
    }
    if (!QTest::qWaitFor([&] { return opened.home->navigationItem()->rightBarButtonItem() != nullptr && !opened.feed->isBusy(); },
                         10000)) {
        ADD_FAILURE() << "the circle's home did not load: " << TestUi::alertMessage().toStdString();
        return {};
    }
    return opened;
}
