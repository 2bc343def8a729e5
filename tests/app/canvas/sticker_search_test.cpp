/*
 * Tests the emoji glyph text, StickerCatalog's online search against a fake HTTP server, and
 * StickerPickerSheetState. The fixture points the emoji service URL and key at the fake server
 * before each test. The search helper blocks on the asynchronous result, and objects builds JSON
 * answers of any length. The cases cover strict reading of the answer, the cap of 24, query
 * trimming, key handling, the local fallback on any failure or slow reply, and picker paging.
 */
#include "core/config/service_settings.h"
#include "features/canvas/sticker_catalog.h"
#include "features/canvas/sticker_picker_sheet.h"

#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <QElapsedTimer>
#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

// The glyph runs the emoji font lays a text out in.
int glyphRuns(const QString& text)
{
    // The text is laid out as a single line so that every glyph run it needs is counted. More than
    // one run means part of the text was drawn from another font.
    QTextLayout layout(text, emojiFont(40));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return int(layout.glyphRuns().size());
}

// Sequences that carry the presentation selector are drawn without it, so they stay one picture
// (the selector, missing from the emoji font, would come from another font and split them).
TEST(StickerText, SequencesWithThePresentationSelectorDrawAsOneGlyph)
{
    // Only the presentation selector after the flag is removed; the family sequence, which has
    // none, comes back unchanged.
    EXPECT_EQ(emojiGlyphText(QStringLiteral("🏳️‍🌈")), QStringLiteral("🏳\u200D🌈"));
    EXPECT_EQ(emojiGlyphText(QStringLiteral("👩‍👩‍👧")), QStringLiteral("👩‍👩‍👧"));
    for (const QString& sequence : {QStringLiteral("🏳️‍🌈"), QStringLiteral("❤️‍🔥"), QStringLiteral("☁️"),
                                    QStringLiteral("👩‍👩‍👧‍👦"), QStringLiteral("👍🏽")}) {
        EXPECT_EQ(glyphRuns(emojiGlyphText(sequence)), 1) << sequence.toStdString();
    }
}

class StickerSearchTest : public AppTest {
protected:
    void SetUp() override
    {
        // Both settings are written before any search, so each test starts against this server
        // with a known key.
        ServiceSettings::set(ServiceSettings::Key::EmojiApiUrl, server.baseUrl().toString());
        ServiceSettings::set(ServiceSettings::Key::EmojiApiKey, QStringLiteral("wxyz"));
    }

    std::vector<StickerSearchResult> search(const QString& q) { return await(StickerCatalog::searchOnline(q)); }

    // For example, objects(2) gives
    // [{"slug":"s0","character":"E0"},{"slug":"s1","character":"E1"}]. The element at emptyAt
    // instead gets an empty character.
    static QByteArray objects(int n, int emptyAt = -1)
    {
        QByteArray body = "[";
        for (int i = 0; i < n; ++i) {
            // A comma goes before each element except the first.
            body += i ? "," : "";
            body += i == emptyAt ? QByteArray(R"({"slug":"e","character":""})")
                                 : QByteArray(R"({"slug":"s)") + QByteArray::number(i) + R"(","character":"E)" +
                                       QByteArray::number(i) + "\"}";
        }
        return body + "]";
    }

    FakeHttpServer server;
};

TEST_F(StickerSearchTest, ServiceAnswerIsReadStrictlyAndCappedAt24)
{
    // There are 30 objects, and the one at index 1 has an empty character. Only the first 24 are
    // read and the empty one is dropped, leaving 23: E0, E2 … E23.
    server.on("GET", "/emojis", FakeHttpReply::json(objects(30, 1)));
    LogCapture log;
    const std::vector<StickerSearchResult> found = search(QStringLiteral("  gato feliz "));
    ASSERT_EQ(found.size(), 23u);
    EXPECT_EQ(found[0].character, QStringLiteral("E0"));
    EXPECT_EQ(found[1].character, QStringLiteral("E2"));
    EXPECT_EQ(found.back().character, QStringLiteral("E23"));
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpRequest r = server.requests().at(0);
    // The surrounding spaces are trimmed, but the inner space is kept.
    EXPECT_EQ(r.param(QStringLiteral("search")), QStringLiteral("gato feliz"));
    // search comes first, then access_key, with the space encoded as %20.
    EXPECT_TRUE(r.rawQuery.startsWith("search=gato%20feliz&access_key=wxyz")) << r.rawQuery.toStdString();
    // The access key must never show up in captured log output.
    EXPECT_FALSE(log.contains(QStringLiteral("wxyz")));

    // An element with a null character and slug is skipped. An element with no slug at all is
    // still accepted.
    server.on("GET", "/emojis", FakeHttpReply::json(R"([{"character":null,"slug":null},{"character":"🐱"}])"));
    EXPECT_EQ(search(QStringLiteral("ga")), (std::vector<StickerSearchResult>{{QStringLiteral("🐱")}}));
    server.on("GET", "/emojis", FakeHttpReply::json("[]"));
    EXPECT_TRUE(search(QStringLiteral("co")).empty());
    // A bad element after the first 24 is never looked at.
    server.on("GET", "/emojis", FakeHttpReply::json(objects(24).chopped(1) + ",5]"));
    EXPECT_EQ(search(QStringLiteral("co")).size(), 24u);
}

TEST_F(StickerSearchTest, WithoutAKeySettingTheBuiltInKeyIsSent)
{
    // After the reset only the URL is applied, so the request must carry the built-in key.
    ServiceSettings::resetForTesting();
    ServiceSettings::applyJson(nlohmann::json{{"EMOJI_API_URL", server.baseUrl().toString().toStdString()}});
    server.on("GET", "/emojis", FakeHttpReply::json(R"([{"character":"🐱","slug":"cat"}])"));
    EXPECT_EQ(search(QStringLiteral("gato")), (std::vector<StickerSearchResult>{{QStringLiteral("🐱")}}));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().at(0).param(QStringLiteral("access_key")), QStringLiteral("jxqw"));
}

TEST_F(StickerSearchTest, AnyOtherAnswerGivesTheLocalFallback)
{
    // For "co" the fallback holds 16 entries; every failing case below must return exactly this
    // list.
    const std::vector<StickerSearchResult> fallback = StickerCatalog::localFallback(QStringLiteral("co"));
    ASSERT_EQ(fallback.size(), 16u);
    const std::pair<const char*, FakeHttpReply> cases[] = {
        {"character of another kind", FakeHttpReply::json(R"([{"character":5,"slug":"x"}])")},
        {"slug of another kind", FakeHttpReply::json(R"([{"character":"😀","slug":3}])")},
        {"an element that is not an object", FakeHttpReply::json(R"([{"character":"😀"},"😀"])")},
        {"an object at the top", FakeHttpReply::json(R"({"character":"😀"})")},
        {"bad JSON", FakeHttpReply::json("[{")},
        {"nested far too deep", FakeHttpReply::json(QByteArray(100000, '[') + QByteArray(100000, ']'))},
        {"404", FakeHttpReply::json("[]", 404)},
        {"500", FakeHttpReply::withStatus(500)},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server.on("GET", "/emojis", reply);
        EXPECT_EQ(search(QStringLiteral("co")), fallback);
    }
    // Too short for a search: nothing, and no request.
    server.clearRequests();
    // " c " trims to a single character, which is too short: the result is empty and no request is
    // made.
    EXPECT_TRUE(search(QStringLiteral(" c ")).empty());
    EXPECT_EQ(server.requestCount(), 0);

    // No access key, or an address that is not https: the fallback without a request.
    ServiceSettings::set(ServiceSettings::Key::EmojiApiKey, QString());
    EXPECT_EQ(search(QStringLiteral("co")), fallback);
    ServiceSettings::set(ServiceSettings::Key::EmojiApiKey, QStringLiteral("wxyz"));
    ServiceSettings::set(ServiceSettings::Key::EmojiApiUrl, QStringLiteral("http://emoji.example.com"));
    EXPECT_EQ(search(QStringLiteral("co")), fallback);
    EXPECT_EQ(server.requestCount(), 0);
    // A refused connection.
    ServiceSettings::set(ServiceSettings::Key::EmojiApiUrl, FakeHttpServer::refusingUrl().toString());
    // The refused connection uses "es", whose fallback has 24 entries, unlike the 16 for "co".
    EXPECT_EQ(search(QStringLiteral("es")).size(), 24u);
}

TEST_F(StickerSearchTest, ASlowServiceEndsInTheFallbackAfterFiveSeconds)
{
    // The headers are held back for 8 seconds. The search must give up near 5 seconds with the 16
    // fallback entries, not the 3 served objects.
    server.on("GET", "/emojis", FakeHttpReply::json(objects(3)).withHeadersDelay(std::chrono::seconds(8)));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(search(QStringLiteral("co")).size(), 16u);
    EXPECT_GE(t.elapsed(), 4900);
    EXPECT_LT(t.elapsed(), 7500);
}

TEST_F(StickerSearchTest, PickerStateSearchesAndLoadsPages)
{
    server.on("GET", "/emojis", FakeHttpReply::json(R"([{"character":"🐈","slug":"cat"}])"));
    StickerPickerSheetState state;
    EXPECT_EQ(state.extended().size(), 32u);
    // A one-character query neither starts loading nor shows results.
    state.search(QStringLiteral("c"));
    EXPECT_FALSE(state.isLoading());
    EXPECT_FALSE(state.resultsShown());
    state.search(QStringLiteral("ca"));
    EXPECT_TRUE(state.isLoading());
    // The search finishes asynchronously, so the test waits until loading ends before reading the
    // results.
    ASSERT_TRUE(waitUntil([&] { return !state.isLoading(); }));
    EXPECT_EQ(state.results(), (std::vector<StickerSearchResult>{{QStringLiteral("🐈")}}));
    EXPECT_TRUE(state.resultsShown());
    // An empty query clears the previous results.
    state.search(QString());
    EXPECT_TRUE(state.results().empty());

    for (int i = 0; i < 6; ++i) {
        state.loadMore();
    }
    // Six loadMore calls take the extended list from 32 to 136 entries.
    EXPECT_EQ(state.extended().size(), 136u);
    // Entries 63 and 67 are equal, which shows that loaded pages can repeat stickers.
    EXPECT_EQ(state.extended()[63], state.extended()[67]);
}

}  // namespace
}  // namespace plenora::test
