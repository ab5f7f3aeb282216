#include "ContentRoutes.h"

#include "SeedContent.h"

#include <QRegularExpression>

namespace {

ApiReply contentMissing()
{
    return ApiReply::raw(404, "text/html; charset=utf-8",
                         QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body><p>页面不存在</p></body></html>\n")
                             .toUtf8());
}

// The page number after `prefix`, or 0 for anything but a plain small number.
int pageNumber(const QString& path, const QString& prefix)
{
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,3}$"));
    const QString rest = path.mid(prefix.size());
    return number.match(rest).hasMatch() ? rest.toInt() : 0;
}

} // namespace

void ContentRoutes::addRoutes(RouteTable& routes)
{
    routes.addPrefix("GET", QLatin1Char('/') + SeedContent::picturePath, [this](const ApiRequest& r) { return picture(r); });
    routes.addPrefix("GET", QLatin1Char('/') + SeedContent::articlePath, [this](const ApiRequest& r) { return articlePage(r); });
    routes.addPrefix("GET", QLatin1Char('/') + SeedContent::bannerPath, [this](const ApiRequest& r) { return bannerPage(r); });
}

ApiReply ContentRoutes::picture(const ApiRequest& request)
{
    const std::optional<QByteArray> png = SeedContent::picture(request.path.mid(SeedContent::picturePath.size() + 1));
    return png ? ApiReply::raw(200, "image/png", *png) : contentMissing();
}

ApiReply ContentRoutes::articlePage(const ApiRequest& request)
{
    const std::optional<QByteArray> html = SeedContent::articlePage(
        pageNumber(request.path, QLatin1Char('/') + SeedContent::articlePath), m_context.publicBaseUrl);
    return html ? ApiReply::raw(200, "text/html; charset=utf-8", *html) : contentMissing();
}

ApiReply ContentRoutes::bannerPage(const ApiRequest& request)
{
    const std::optional<QByteArray> html = SeedContent::bannerPage(
        pageNumber(request.path, QLatin1Char('/') + SeedContent::bannerPath), m_context.publicBaseUrl);
    return html ? ApiReply::raw(200, "text/html; charset=utf-8", *html) : contentMissing();
}
