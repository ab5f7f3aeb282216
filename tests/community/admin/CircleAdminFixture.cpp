#include "CircleAdminFixture.h"

#include "platform/foundation/AppSettings.h"
#include "platform/kit/NavigationController.h"

QVariantMap CircleAdminFixture::ownerRecord() const
{
    return {{"serverID", kOwnerServerId}, {"account_name", "圈主老王"}, {"user_name", "13900002222"},
            {"terminal_user_session_key", "s3ss10n"}, {"birthday", "1985-06-01"}, {"height", "175"},
            {"gender", "1"}};
}

void CircleAdminFixture::SetUp()
{
    SignedInScreenFixture::SetUp();
    AppSettings::set(QStringLiteral("cloud-upload"), server->url(QStringLiteral("/upload")));
}

bool CircleAdminFixture::signInScreenIsRoot() const
{
    auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
    return stack && stack->count() == 1 && stack->rootViewController()
           && stack->rootViewController()->objectName() == QLatin1String("ChoiceViewController");
}
