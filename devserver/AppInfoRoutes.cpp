#include "AppInfoRoutes.h"

#include <QJsonArray>

void AppInfoRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/apps/check_revision.json"), &AppInfoRoutes::checkRevision);
    route(routes, "GET", QStringLiteral("v5/commons/get_holiday_images.json"), &AppInfoRoutes::holidayImages);
    route(routes, "GET", QStringLiteral("v5/healths/my_notice_list.json"), &AppInfoRoutes::noticeList);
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

ApiReply AppInfoRoutes::noticeList(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("notice_list"), QJsonArray()},
                                         {QStringLiteral("page"), request.text(QStringLiteral("page")).toInt()},
                                         {QStringLiteral("data_num"), 0},
                                         {QStringLiteral("data_num_notice"), 0},
                                         {QStringLiteral("data_num_undo"), 0},
                                         {QStringLiteral("friend_notice_flag"), 0},
                                         {QStringLiteral("temp_measure_num_show_flag"), 0}});
}
