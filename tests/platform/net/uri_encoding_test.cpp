/*
 * Checks the URI-component encoder, the query builder that uses it, and that what they produce
 * reaches a fake HTTP server unchanged. The first test pins the encoder to a table of inputs. The
 * second checks that QueryBuilder keeps the order of its parts, writes flags bare, copies
 * pre-encoded parts as given, and replaces a URL's query while keeping the fragment. The third
 * sends real GET requests through HttpClient and compares the raw request target, the decoded path
 * and the parsed parameters.
 */
#include "platform/net/http_client.h"
#include "platform/net/query_builder.h"
#include "platform/net/uri_encoding.h"
#include "support/await.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

using namespace plenora::platform;
using namespace plenora::test;

namespace {

TEST(UriEncodingTest, EncodesAsAUriComponent)
{
    struct Case {
        QString text;
        const char* encoded;
    };
    // Unreserved characters pass through and all others become their UTF-8 bytes in uppercase hex:
    // é is the two bytes C3 A9, so %C3%A9, and the emoji is four bytes. The lone surrogate comes
    // out as the three bytes of U+FFFD.
    const Case cases[] = {
        {"AZaz09", "AZaz09"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"", ""},
        {"café con leche", "caf%C3%A9%20con%20leche"},
        {"ü", "%C3%BC"},
        {"Ñandú", "%C3%91and%C3%BA"},
        {QString::fromUtf8("😀"), "%F0%9F%98%80"},
        {";,/?:@&=+$#", "%3B%2C%2F%3F%3A%40%26%3D%2B%24%23"},
        {"100% [x] {y} <z> \"q\" | ^ ` \\", "100%25%20%5Bx%5D%20%7By%7D%20%3Cz%3E%20%22q%22%20%7C%20%5E%20%60%20%5C"},
        {"a\nb\tc", "a%0Ab%09c"},
        {QString(QChar(0xD83D)), "%EF%BF%BD"},  // a lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encodeUriComponent(c.text), QString::fromLatin1(c.encoded));
    }
}

TEST(UriEncodingTest, QueryBuilderKeepsOrderFlagsAndEncodedParts)
{
    const QString query = QueryBuilder()
                              .add("action", "query")
                              .addFlag("explaintext")
                              .add("titles", "Revolución francesa")
                              .add("a&b", "c=d")
                              .addEncoded("langpair=en|es")
                              .toString();
    // add() encodes key and value alike, so a&b and c=d become a%26b=c%3Dd, while the text given
    // to addEncoded keeps its bare |.
    EXPECT_EQ(query, "action=query&explaintext&titles=Revoluci%C3%B3n%20francesa&a%26b=c%3Dd&langpair=en|es");
    EXPECT_TRUE(QueryBuilder().isEmpty());

    // applyTo replaces the old query ?old=1 entirely but keeps the #frag fragment.
    const QUrl url = QueryBuilder().add("q", "x y").applyTo(QUrl("https://example.org/get?old=1#frag"));
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), "https://example.org/get?q=x%20y#frag");
    // An empty builder removes the query, rather than leaving an empty one.
    EXPECT_FALSE(QueryBuilder().applyTo(QUrl("https://example.org/get?old=1")).hasQuery());
}

// What reaches the server is exactly what was encoded, and decodes back to the text.
TEST(UriEncodingTest, EncodedPartsReachTheServerUnchanged)
{
    // The texts mix reserved characters, a lone % that would otherwise start an escape, spaces
    // only, and non-ASCII text.
    const QString texts[] = {
        "Café con leche", "a+b=c&d", "it's (ok)!*~", QString::fromUtf8("😀 ü"), "100%", "x/y?z#w", "  ",
    };
    FakeHttpServer server;
    HttpClient client;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Cleared each round, so that request 0 is always this text's request.
        server.clearRequests();
        const QString encoded = encodeUriComponent(text);
        // The route is registered under the decoded text, so a match shows the server decodes the
        // path before routing.
        server.on("GET", "/api/rest_v1/page/summary/" + text, FakeHttpReply::text("found"));
        const QUrl url = QueryBuilder().add("q", text).addEncoded("langpair=en|es").applyTo(
            server.url("/api/rest_v1/page/summary/" + encoded));
        EXPECT_EQ(await(client.get(url)).body, "found");  // the route matched the decoded path

        ASSERT_EQ(server.requestCount(), 1);
        const FakeHttpRequest seen = server.requests().at(0);
        // Only the part before ? is compared, and it must equal the encoded form, so the client
        // sent the path without re-encoding it.
        EXPECT_EQ(QString::fromLatin1(seen.target).section('?', 0, 0), "/api/rest_v1/page/summary/" + encoded);
        EXPECT_EQ(seen.path, "/api/rest_v1/page/summary/" + text);
        // The raw query must start with the q parameter in its encoded form, followed by &.
        EXPECT_TRUE(seen.rawQuery.startsWith("q=" + encoded.toLatin1() + "&"));
        EXPECT_EQ(seen.param("q"), text);
        EXPECT_EQ(seen.param("langpair"), "en|es");
    }
}

}  // namespace
