// Reading requests off a connection: whole, in pieces, one after another, and refused at the
// head when over a limit, before any of the body is kept.
#include "HttpRequestReader.h"

#include <gtest/gtest.h>

namespace {

using Status = HttpRequestReader::Status;

constexpr qsizetype kHeadLimit = 256;
constexpr qsizetype kBodyLimit = 1000;

TEST(HttpRequestReader, ReadsARequestWhateverPiecesItArrivesIn)
{
    const QByteArray whole = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 11\r\n\r\nlogin=13800";
    // Stray line breaks before it (after a body before) are passed over.
    const QByteArray afterBlankLines = QByteArray("\r\n\r\n\r\n") + whole;
    for (const QByteArray& bytes : {whole, afterBlankLines}) {
        for (const int piece : {1, 2, 3, 7, 64, int(bytes.size())}) {
            SCOPED_TRACE(piece);
            HttpRequestReader reader(kHeadLimit, kBodyLimit);
            Status status = Status::Incomplete;
            for (qsizetype at = 0; at < bytes.size(); at += piece) {
                EXPECT_EQ(status, Status::Incomplete) << "complete before byte " << at;
                status = reader.append(bytes.mid(at, piece));
            }
            ASSERT_EQ(status, Status::Complete);
            const HttpRequestReader::Request request = reader.take();
            EXPECT_EQ(request.verb, "POST");
            EXPECT_EQ(request.target, "/api/v5/users/sign_in.json");
            EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
            EXPECT_EQ(request.body, "login=13800");
            EXPECT_TRUE(request.keepAlive);
            EXPECT_EQ(reader.status(), Status::Incomplete);
            EXPECT_FALSE(reader.hasPartialRequest());
        }
    }
}

TEST(HttpRequestReader, ReadsRequestsSentBackToBack)
{
    HttpRequestReader reader(kHeadLimit, kBodyLimit);
    ASSERT_EQ(reader.append("PUT /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /b?x=1 HTTP/1.1\r\nConnection: close\r\n\r\nGET /c"),
              Status::Complete);
    EXPECT_EQ(reader.take().body, "abc");
    ASSERT_EQ(reader.status(), Status::Complete);
    const HttpRequestReader::Request second = reader.take();
    EXPECT_EQ(second.target, "/b?x=1");
    EXPECT_TRUE(second.body.isEmpty());
    EXPECT_FALSE(second.keepAlive);
    EXPECT_EQ(reader.status(), Status::Incomplete);
    EXPECT_TRUE(reader.hasPartialRequest());
}

TEST(HttpRequestReader, WantsNoMoreThanTheRequestBeingReadCanHold)
{
    HttpRequestReader reader(kHeadLimit, kBodyLimit);
    // A listener that reads no more than this leaves the next request where it is.
    EXPECT_EQ(reader.wanted(), kHeadLimit + 4);
    ASSERT_EQ(reader.append("POST /upload HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"), Status::Incomplete);
    EXPECT_TRUE(reader.headRead());
    EXPECT_EQ(reader.bodyLength(), 10);
    EXPECT_EQ(reader.bodyReceived(), 3);
    EXPECT_EQ(reader.wanted(), 7);
    ASSERT_EQ(reader.append("defghij"), Status::Complete);
    EXPECT_EQ(reader.wanted(), 0);
    EXPECT_EQ(reader.take().body, "abcdefghij");
    EXPECT_FALSE(reader.headRead());
    EXPECT_EQ(reader.wanted(), kHeadLimit + 4);
}

TEST(HttpRequestReader, RefusesAtTheHeadWhatItWillNotRead)
{
    const struct {
        const char* name;
        QByteArray bytes;
        Status status;
    } cases[] = {
        {"a body over the limit, refused before it arrives",
         "POST /upload HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", Status::BodyTooLarge},
        {"a hundred megabytes declared", "POST /upload HTTP/1.1\r\nContent-Length: 104857600\r\n\r\n", Status::BodyTooLarge},
        {"a length past any integer", "POST /upload HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
         Status::Malformed},
        {"a head that never ends", "GET /" + QByteArray(300, 'a'), Status::HeadTooLarge},
        {"a long head that ends", "GET /" + QByteArray(300, 'a') + " HTTP/1.1\r\n\r\n", Status::HeadTooLarge},
        {"a chunked body", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Status::NoLength},
        {"two lengths that differ", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", Status::Malformed},
        {"a negative length", "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Status::Malformed},
        {"not HTTP", "\x16\x03\x01\x02\x01\x01\xfc\x03\x03\r\n\r\n", Status::Malformed},
        {"a header without a name", "GET / HTTP/1.1\r\n: x\r\n\r\n", Status::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestReader reader(kHeadLimit, kBodyLimit);
        EXPECT_EQ(reader.append(c.bytes), c.status);
        EXPECT_EQ(reader.append("more"), c.status) << "a refused connection stays refused";
    }
}

TEST(HttpRequestReader, AsksForTheBodyOnceWhenTheClientWaitsForContinue)
{
    HttpRequestReader reader(kHeadLimit, kBodyLimit);
    ASSERT_EQ(reader.append("POST /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"), Status::Incomplete);
    EXPECT_TRUE(reader.takeContinueRequest());
    EXPECT_FALSE(reader.takeContinueRequest());
    ASSERT_EQ(reader.append("body"), Status::Complete);
    EXPECT_EQ(reader.take().body, "body");

    ASSERT_EQ(reader.append("GET /x HTTP/1.0\r\n\r\n"), Status::Complete);
    EXPECT_FALSE(reader.takeContinueRequest());
    EXPECT_FALSE(reader.take().keepAlive) << "HTTP/1.0 closes unless asked otherwise";
}

} // namespace
