#include "modules/network/HttpRedirect.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Refusal = HttpRedirect::Refusal;

HttpRequest sentTo(const char* url, const QByteArray& verb)
{
    HttpRequest request{QUrl(QString::fromLatin1(url))};
    request.verb = verb;
    request.setHeader("Accept", "application/json");
    request.setHeader("Authorization", "Bearer t0k");
    request.setHeader("Cookie", "session=1");
    if (verb != "GET" && verb != "HEAD") {
        request.setHeader("content-type", "application/json");
        request.body = R"({"rows":[1]})";
    }
    return request;
}

bool hasHeader(const HttpRequest& request, const QByteArray& name)
{
    for (const HttpRequest::Header& header : request.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

TEST(HttpRedirectTest, OnlyTheStatusesThatNameANewAddressMoveARequest)
{
    for (int status : {301, 302, 303, 307, 308})
        EXPECT_TRUE(HttpRedirect::moves(status)) << status;
    for (int status : {200, 204, 300, 304, 305, 306, 309, 400})
        EXPECT_FALSE(HttpRedirect::moves(status)) << status;
}

// Where the next request goes and how: the address resolved against the last one, the verb and
// body as the status says, and credentials only to the host they were meant for.
TEST(HttpRedirectTest, TheNextRequestGoesWhereAndHowTheStatusSays)
{
    const struct {
        const char* name;
        const char* from;
        QByteArray verb;
        int status;
        QByteArray location;
        const char* to;
        QByteArray nextVerb;
        bool bodyKept;
        bool credentialsKept;
    } cases[] = {
        {"a GET, by a path", "http://a.example/x/y", "GET", 302, "/z", "http://a.example/z", "GET", false, true},
        {"a GET, by a relative path", "http://a.example/x/y", "GET", 301, "z?q=1", "http://a.example/x/z?q=1", "GET",
         false, true},
        {"a GET up to https", "http://a.example/x", "GET", 301, "https://a.example/x", "https://a.example/x", "GET",
         false, false},
        {"a GET to the default port said aloud", "http://a.example/x", "GET", 302, "http://a.example:80/y",
         "http://a.example:80/y", "GET", false, true},
        {"a GET to another port", "http://a.example/x", "GET", 302, "http://a.example:8080/y",
         "http://a.example:8080/y", "GET", false, false},
        {"a GET to another host", "https://a.example/x", "GET", 307, "https://b.example/x", "https://b.example/x", "GET",
         false, false},
        {"a POST moved for good", "http://a.example/x", "POST", 301, "/y", "http://a.example/y", "GET", false, true},
        {"a POST moved for a while", "http://a.example/x", "POST", 302, "/y", "http://a.example/y", "GET", false, true},
        {"a POST seen elsewhere", "http://a.example/x", "POST", 303, "/y", "http://a.example/y", "GET", false, true},
        {"a PUT seen elsewhere", "http://a.example/x", "PUT", 303, "/y", "http://a.example/y", "GET", false, true},
        {"a DELETE moved", "http://a.example/x", "DELETE", 302, "/y", "http://a.example/y", "GET", false, true},
        {"a HEAD moved", "http://a.example/x", "HEAD", 302, "/y", "http://a.example/y", "HEAD", false, true},
        {"a POST sent again", "http://a.example/x", "POST", 307, "/y", "http://a.example/y", "POST", true, true},
        {"a PUT sent again for good", "http://a.example/x", "PUT", 308, "/y", "http://a.example/y", "PUT", true, true},
        {"a POST seen at another host", "http://a.example/x", "POST", 303, "http://b.example/y", "http://b.example/y",
         "GET", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpRequest sent = sentTo(c.from, c.verb);
        const HttpRedirect::Step step = HttpRedirect::follow(sent, c.status, c.location, 0);
        ASSERT_EQ(step.refusal, Refusal::None);
        EXPECT_EQ(step.next.url, QUrl(QString::fromLatin1(c.to)));
        EXPECT_EQ(step.next.verb, c.nextVerb);
        EXPECT_TRUE(hasHeader(step.next, "Accept"));
        if (c.bodyKept) {
            EXPECT_EQ(step.next.body, sent.body);
            EXPECT_TRUE(hasHeader(step.next, "Content-Type"));
        } else {
            EXPECT_TRUE(step.next.body.isEmpty());
            EXPECT_FALSE(hasHeader(step.next, "Content-Type"));
        }
        EXPECT_EQ(hasHeader(step.next, "Authorization"), c.credentialsKept);
        EXPECT_EQ(hasHeader(step.next, "Cookie"), c.credentialsKept);
    }
}

// A body was written for the origin it was sent to (a session key, a profile's values): a
// redirect that would carry it to another origin goes nowhere, whatever the verb or the body's
// form.
TEST(HttpRedirectTest, ABodyIsNeverCarriedToAnotherOrigin)
{
    HttpRequest multipart{QUrl(QStringLiteral("http://127.0.0.1:8080/upload"))};
    multipart.verb = "POST";
    multipart.multipart = true;
    multipart.formParts.append({{{"Content-Disposition", "form-data; name=\"terminal_user_session_key\""}}, "k3y"});
    const struct {
        const char* name;
        HttpRequest sent;
        int status;
        QByteArray location;
    } cases[] = {
        {"a POST to another host", sentTo("http://127.0.0.1:8080/api/x", "POST"), 307, "http://attacker.example/x"},
        {"a PUT to another host for good", sentTo("http://127.0.0.1:8080/api/x", "PUT"), 308, "http://attacker.example/x"},
        {"a POST to another port", sentTo("http://127.0.0.1:8080/api/x", "POST"), 307, "http://127.0.0.1:9/x"},
        {"a POST up to https", sentTo("http://a.example/x", "POST"), 307, "https://a.example/x"},
        {"a multipart upload to another host", multipart, 307, "http://attacker.example/upload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpRedirect::Step step = HttpRedirect::follow(c.sent, c.status, c.location, 0);
        EXPECT_EQ(int(step.refusal), int(Refusal::BodyToOtherOrigin));
        EXPECT_TRUE(step.next.body.isEmpty());
        EXPECT_TRUE(step.next.formParts.isEmpty());
    }
}

TEST(HttpRedirectTest, AMultipartBodyIsSentAgainOnlyWhereTheVerbIsKept)
{
    HttpRequest sent{QUrl(QStringLiteral("http://a.example/upload"))};
    sent.verb = "POST";
    sent.multipart = true;
    sent.formParts.append({{{"Content-Disposition", "form-data; name=\"file\""}}, "bytes"});

    const HttpRedirect::Step again = HttpRedirect::follow(sent, 307, "/again", 0);
    EXPECT_TRUE(again.next.multipart);
    ASSERT_EQ(again.next.formParts.size(), 1);
    EXPECT_EQ(again.next.formParts[0].body, QByteArray("bytes"));

    const HttpRedirect::Step seen = HttpRedirect::follow(sent, 303, "/seen", 0);
    EXPECT_EQ(seen.next.verb, QByteArray("GET"));
    EXPECT_FALSE(seen.next.multipart);
    EXPECT_TRUE(seen.next.formParts.isEmpty());
}

// Nothing leaves https for http, nor http and https for another scheme, nor goes on without end.
TEST(HttpRedirectTest, ARedirectThatIsLessSafeLeadsElsewhereOrGoesOnIsRefused)
{
    const struct {
        const char* name;
        const char* from;
        QByteArray location;
        int hopsBefore;
        Refusal refusal;
    } cases[] = {
        {"https down to http", "https://a.example/x", "http://a.example/x", 0, Refusal::LessSafe},
        {"an address without a scheme keeps https", "https://a.example/x", "//b.example/x", 0, Refusal::None},
        {"to a file", "http://a.example/x", "file:///etc/passwd", 0, Refusal::NotHttp},
        {"to another protocol", "http://a.example/x", "ftp://a.example/x", 0, Refusal::NotHttp},
        {"to http without a host", "http://a.example/x", "http:relative", 0, Refusal::NotHttp},
        {"to data", "http://a.example/x", "data:text/plain,hi", 0, Refusal::NotHttp},
        {"with no address", "http://a.example/x", "", 0, Refusal::NoAddress},
        {"with blanks only", "http://a.example/x", "  ", 0, Refusal::NoAddress},
        {"with a broken address", "http://a.example/x", "http://[::1", 0, Refusal::NoAddress},
        {"the last hop allowed", "http://a.example/x", "/y", HttpRedirect::mostHops - 1, Refusal::None},
        {"one hop too many", "http://a.example/x", "/y", HttpRedirect::mostHops, Refusal::TooManyHops},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpRedirect::Step step =
            HttpRedirect::follow(sentTo(c.from, "GET"), 302, c.location, c.hopsBefore);
        EXPECT_EQ(int(step.refusal), int(c.refusal));
        if (step.refusal == Refusal::None)
            EXPECT_EQ(step.next.url.scheme(), QUrl(QString::fromLatin1(c.from)).scheme());
    }
}
