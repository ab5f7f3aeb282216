#include "modules/network/HttpRedirect.h"

#include <algorithm>

namespace {

void removeHeaders(HttpRequest& request, std::initializer_list<const char*> names)
{
    auto& headers = request.headers;
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [names](const HttpRequest::Header& header) {
                                     return std::any_of(names.begin(), names.end(), [&header](const char* name) {
                                         return header.first.compare(name, Qt::CaseInsensitive) == 0;
                                     });
                                 }),
                  headers.end());
}

bool sameOrigin(const QUrl& one, const QUrl& other)
{
    return one.scheme() == other.scheme() && one.host() == other.host()
           && one.port(one.scheme() == QLatin1String("https") ? 443 : 80)
                  == other.port(other.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

int HttpRedirect::waitBeforeHopMs(int hop)
{
    // The first two at once (an address moved, then to https), then 250 ms doubling.
    if (hop <= 2)
        return 0;
    return 250 << std::min(hop - 3, 4);
}

bool HttpRedirect::moves(int httpStatus)
{
    return httpStatus == 301 || httpStatus == 302 || httpStatus == 303 || httpStatus == 307 || httpStatus == 308;
}

HttpRedirect::Step HttpRedirect::follow(const HttpRequest& sent, int httpStatus, const QByteArray& location,
                                        int hopsBefore)
{
    Step step;
    if (hopsBefore >= mostHops) {
        step.refusal = Refusal::TooManyHops;
        return step;
    }
    const QUrl said = QUrl::fromEncoded(location.trimmed());
    if (location.trimmed().isEmpty() || !said.isValid()) {
        step.refusal = Refusal::NoAddress;
        return step;
    }
    const QUrl target = sent.url.resolved(said);
    const QString scheme = target.scheme();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty()) {
        step.refusal = Refusal::NotHttp;
        return step;
    }
    if (sent.url.scheme() == QLatin1String("https") && scheme == QLatin1String("http")) {
        step.refusal = Refusal::LessSafe;
        return step;
    }
    step.next = sent;
    step.next.url = target;
    if (httpStatus != 307 && httpStatus != 308 && sent.verb != "HEAD") {
        step.next.verb = "GET";
        step.next.body.clear();
        step.next.formParts.clear();
        step.next.multipart = false;
        removeHeaders(step.next, {"Content-Type", "Content-Length"});
    }
    if (!sameOrigin(sent.url, target)) {
        // What the body holds (a session key, a form's values) was meant for this origin alone.
        if (!step.next.body.isEmpty() || !step.next.formParts.isEmpty()) {
            step.refusal = Refusal::BodyToOtherOrigin;
            step.next = HttpRequest();
            return step;
        }
        removeHeaders(step.next, {"Authorization", "Cookie", "Proxy-Authorization"});
    }
    return step;
}
