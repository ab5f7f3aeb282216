#include "AppInfoRoutes.h"

#include <QJsonArray>

void AppInfoRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/apps/check_revision.json"), &AppInfoRoutes::checkRevision);
    route(routes, "GET", QStringLiteral("v5/commons/get_holiday_images.json"), &AppInfoRoutes::holidayImages);
}

ApiReply AppInfoRoutes::checkRevision(const ApiRequest&)
{
    return ApiReply::success(QJsonObject{{QStringLiteral("app"), QJsonObject{{QStringLiteral("download_url"), QJsonValue::Null},
                                                                             {QStringLiteral("message_flag"), 0},
                                                                             {QStringLiteral("message"), QStringLiteral("")}}}});
}

ApiReply AppInfoRoutes::holidayImages(const ApiRequest&)
{
    return ApiReply::success(QJsonObject{{QStringLiteral("holiday_images"), QJsonArray()}});
}
