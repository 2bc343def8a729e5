/*
 * Checks the canvas page format and its sticker and colour helpers through gtest cases, many of
 * them table-driven. readCanvasContent turns JSON text into a CanvasReadResult, and each case
 * compares its isObject flag and its whole content. encodeCanvasContent must give back the exact
 * text that was read. StickerSourceParser::parse and StickerCatalog turn prefixed hex codes into
 * display text and split the extended list into pages. filterNamedColors is checked for trimming,
 * case and accents. Each test builds its own values, so the tests share no state and may run in
 * any order.
 */
#include "features/canvas/canvas_models.h"
#include "features/canvas/color_picker_sheet.h"
#include "features/canvas/sticker_catalog.h"
#include "features/canvas/sticker_source_parser.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

// The defaults of ink, width 3 and no eraser are the ones the reader gives a stroke with no keys,
// so the "every default" case can be built by this helper.
CanvasStroke stroke(std::vector<QPointF> pts, QRgb color = kCanvasInk, double width = 3, bool eraser = false)
{
    return {std::move(pts), color, width, eraser};
}

// Reading stops at the first value of the wrong kind but keeps everything read before it. So a bad
// sticker leaves the strokes, the earlier stickers and the default cream sheet, because
// backgroundColor comes later in the text and is never reached.
TEST(CanvasContent, ReadingKeepsWhatCameBeforeAValueOfTheWrongKind)
{
    const CanvasStroke inkLine = stroke({{1, 2}, {3, 4}}, kCanvasInk, 4);
    const CanvasSticker flower(10, 20, QStringLiteral("🌸"), 48, 0);
    struct Case {
        const char* name;
        QString text;
        bool isObject;
        CanvasContent expected;
    };
    // In the first case the second sticker has no y. The read ends there, so its 4294967295
    // background is never applied and kCanvasCream stays.
    const Case cases[] = {
        {"sticker without y keeps earlier stickers, all strokes and the default sheet",
         R"({"strokes":[{"points":[{"x":1,"y":2},{"x":3,"y":4}],"color":4281150002,"width":4,"isEraser":false}],
             "stickers":[{"x":10,"y":20,"source":"🌸","size":48,"rotation":0},{"x":5,"source":"⭐"}],
             "backgroundColor":4294967295})",
         true, {{inkLine}, {flower}, kCanvasCream}},
        {"an empty point list is a stroke with every default",
         R"({"strokes":[{"points":[]}],"backgroundColor":4294967295})", true,
         {{stroke({}, kCanvasInk, 3, false)}, {}, 0xFFFFFFFF}},
        {"a colour number reads as ink",
         R"({"strokes":[{"points":[{"x":0.5,"y":1.5}],"color":4281150002}]})", true,
         {{stroke({{0.5, 1.5}}, 0xFF2D2A32)}, {}, kCanvasCream}},
        {"a colour written as a real number ends reading at that stroke",
         R"({"strokes":[{"points":[],"color":1},{"points":[],"color":4281150002.0}],"stickers":[{"x":1,"y":1}]})", true,
         {{stroke({}, 0x00000001)}, {}, kCanvasCream}},
        {"integer geometry reads as the same doubles",
         R"({"strokes":[{"points":[{"x":7,"y":-2}],"width":12,"isEraser":true,"color":0}],
             "stickers":[{"x":3,"y":4,"source":"😊","size":60,"rotation":1}],"backgroundColor":4294637554})",
         true, {{stroke({{7, -2}}, 0, 12, true)}, {{3, 4, QStringLiteral("😊"), 60, 1}}, kCanvasCream}},
        {"missing source, size and rotation take their defaults",
         R"({"stickers":[{"x":1.5,"y":2.5,"source":null}]})", true,
         {{}, {{1.5, 2.5, QStringLiteral("😊"), 48, 0}}, kCanvasCream}},
        {"strokes that are not a list end reading before the stickers",
         R"({"strokes":{"a":1},"stickers":[{"x":1,"y":1}],"backgroundColor":1})", true, {}},
        {"a point that is not an object stops the read",
         R"({"strokes":[{"points":[{"x":1,"y":1}]},{"points":[[1,2]]}]})", true, {{stroke({{1, 1}})}, {}, kCanvasCream}},
        {"isEraser of another kind", R"({"strokes":[{"isEraser":1}]})", true, {}},
        {"an array at the top", R"([{"strokes":[]}])", false, {}},
        {"a string at the top", R"("strokes")", false, {}},
        {"not JSON", QStringLiteral("{strokes"), false, {}},
        {"empty text", QString(), false, {}},
    };
    // isObject is false only for a top level that is not a JSON object, which includes empty or
    // invalid text. A bad value deeper in an object still reports true with partial content.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasReadResult r = readCanvasContent(c.text);
        EXPECT_EQ(r.isObject, c.isObject);
        EXPECT_EQ(r.content, c.expected);
    }
}

// The encoder writes keys in a fixed order, geometry as reals with ".0" and colours as integers.
// Only text already in that form comes back byte for byte.
TEST(CanvasContent, WritesTheFormatAndReadsItBackToTheSameText)
{
    const QString text = QStringLiteral(
        R"({"strokes":[{"points":[{"x":10.0,"y":20.5},{"x":11.25,"y":-3.0}],"color":4294230722,"width":4.0,"isEraser":false},)"
        R"({"points":[{"x":1.0,"y":1.0},{"x":2.0,"y":2.0}],"color":0,"width":10.0,"isEraser":true},{"points":[],"color":4281150002,"width":3.0,"isEraser":false}],)"
        R"("stickers":[{"x":100.0,"y":50.0,"source":"🌸","size":48.0,"rotation":0.0},{"x":3.5,"y":4.0,"source":"om:1F468-200D-1F469","size":72.5,"rotation":0.5}],)"
        R"("backgroundColor":4294637554})");
    // The size checks come before the text comparison so that a short read fails clearly instead
    // of as a long string mismatch.
    const CanvasReadResult r = readCanvasContent(text);
    ASSERT_TRUE(r.isObject);
    ASSERT_EQ(r.content.strokes.size(), 3u);
    ASSERT_EQ(r.content.stickers.size(), 2u);
    EXPECT_EQ(encodeCanvasContent(r.content), text);

    // A new page: three keys in their order, the cream sheet as 4294637554.
    EXPECT_EQ(encodeCanvasContent(CanvasContent()), QStringLiteral(R"({"strokes":[],"stickers":[],"backgroundColor":4294637554})"));
    // Integer geometry is written back as real numbers.
    EXPECT_EQ(encodeCanvasContent(readCanvasContent(QStringLiteral(R"({"stickers":[{"x":1,"y":2}]})")).content),
              QStringLiteral(R"({"strokes":[],"stickers":[{"x":1.0,"y":2.0,"source":"😊","size":48.0,"rotation":0.0}],"backgroundColor":4294637554})"));
}

// argbOf puts alpha in the top byte. For example, fromRgbF(1, 0.5, 0, 0.5) gives alpha 0x80, red
// 0xFF, green 0x80 and blue 0x00, which is 0x80FF8000.
TEST(CanvasContent, ColoursAndToolNames)
{
    EXPECT_EQ(argbOf(QColor::fromRgba(0xFF2D2A32)), 0xFF2D2A32u);
    EXPECT_EQ(argbOf(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.5f)), 0x80FF8000u);
    EXPECT_EQ(argbOf(QColor(Qt::transparent)), 0u);
    EXPECT_EQ(toString(CanvasTool::pen), QStringLiteral("CanvasTool.pen"));
    EXPECT_EQ(toString(CanvasTool::select), QStringLiteral("CanvasTool.select"));
    EXPECT_EQ(toString(StickerSource::openMoji), QStringLiteral("StickerSource.openMoji"));
}

// The tw:, om: and no: prefixes are case-sensitive. Bare hex means openMoji, and a trailing dash
// or a literal emoji parses to nullopt. Anything that does not parse is shown as it stands, and a
// bad hex code shows as "❓".
TEST(StickerSources, ParseAndDisplay)
{
    // The family case is a joined sequence of three code points, so fromUcs4 needs the count 3.
    const QString grin = QString::fromUcs4(U"\U0001F600", 1);
    const QString family = QString::fromUcs4(U"\U0001F468\U0000200D\U0001F469", 3);
    struct Case {
        QString source;
        std::optional<std::pair<QString, StickerSource>> parsed;
        QString shown;
    };
    const Case cases[] = {
        {"tw:1f600", std::pair{QStringLiteral("1f600"), StickerSource::twemoji}, grin},
        {"1F600", std::pair{QStringLiteral("1F600"), StickerSource::openMoji}, grin},
        {"no:xyz", std::pair{QStringLiteral("xyz"), StickerSource::noto}, QStringLiteral("xyz")},
        {"🌸", std::nullopt, QStringLiteral("🌸")},
        {"om:1F468-200D-1F469", std::pair{QStringLiteral("1F468-200D-1F469"), StickerSource::openMoji}, family},
        {"om:1F600--1F601", std::pair{QStringLiteral("1F600--1F601"), StickerSource::openMoji}, QStringLiteral("❓")},
        {"110000", std::pair{QStringLiteral("110000"), StickerSource::openMoji}, QStringLiteral("❓")},
        {"om:", std::pair{QString(), StickerSource::openMoji}, QString()},
        {"OM:1F600", std::nullopt, QStringLiteral("OM:1F600")},
        {"1F600-", std::nullopt, QStringLiteral("1F600-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        EXPECT_EQ(StickerSourceParser::parse(c.source), c.parsed);
        EXPECT_EQ(StickerCatalog::displayText(c.source), c.shown);
    }
    // hexToEmoji rejects an empty segment, a lone surrogate and surrounding spaces, but accepts
    // 10FFFF, the highest code point.
    EXPECT_EQ(StickerCatalog::hexToEmoji(QStringLiteral("1F600--1F601")), QStringLiteral("❓"));
    EXPECT_EQ(StickerCatalog::hexToEmoji(QStringLiteral("D800")), QStringLiteral("❓"));
    EXPECT_EQ(StickerCatalog::hexToEmoji(QStringLiteral(" 1F600")), QStringLiteral("❓"));
    EXPECT_EQ(StickerCatalog::hexToEmoji(QStringLiteral("10FFFF")), QString::fromUcs4(U"\U0010FFFF", 1));
    // With the plain emoji source the code text is shown unchanged rather than decoded.
    EXPECT_EQ(StickerCatalog::displayEmoji(QStringLiteral("1f600"), StickerSource::emoji), QStringLiteral("1f600"));
}

TEST(StickerCatalogPages, ExtendedListInPagesOf32)
{
    // Indices 63 and 67 hold the same code, which shows the list keeps duplicates and is not
    // deduplicated.
    ASSERT_EQ(StickerCatalog::extendedCodes().size(), 136);
    EXPECT_EQ(StickerCatalog::extendedCodes().at(63), QStringLiteral("1F916"));
    EXPECT_EQ(StickerCatalog::extendedCodes().at(67), QStringLiteral("1F916"));
    // 136 codes in pages of 32 give four full pages and 136 - 128 = 8 on page 4. Pages past the
    // end come back empty.
    const int sizes[] = {32, 32, 32, 32, 8, 0, 0};
    for (int page = 0; page < 7; ++page) {
        EXPECT_EQ(int(StickerCatalog::pageExtended(page).size()), sizes[page]) << page;
    }
    EXPECT_EQ(StickerCatalog::pageExtended(0).front().character, QString::fromUcs4(U"\U0001F600", 1));
    EXPECT_EQ(StickerCatalog::pageExtended(4).back().character, QString::fromUcs4(U"\U0001F472", 1));
    ASSERT_EQ(StickerCatalog::categories().size(), 8u);
    for (const StickerCategory& c : StickerCatalog::categories()) {
        EXPECT_EQ(c.codes.size(), 8) << c.name.toStdString();
    }
}

// localFallback matches a case-insensitive substring of each category name. Results follow the
// catalogue order, not the query's. For example, "es" hits Corazones, Estrellas and Animales.
TEST(StickerCatalogPages, LocalFallbackWalksTheCategoriesInOrder)
{
    // Builds the expected results by expanding the named categories' codes with hexToEmoji, in the
    // order the names are given.
    auto emojiOf = [](std::initializer_list<const char*> names) {
        std::vector<StickerSearchResult> out;
        for (const char* n : names) {
            for (const StickerCategory& c : StickerCatalog::categories()) {
                if (c.name == QLatin1String(n)) {
                    for (const QString& code : c.codes) {
                        out.push_back({StickerCatalog::hexToEmoji(code)});
                    }
                }
            }
        }
        return out;
    };
    EXPECT_EQ(StickerCatalog::localFallback(QStringLiteral("co")), emojiOf({"Comida", "Corazones"}));
    EXPECT_EQ(StickerCatalog::localFallback(QStringLiteral("es")), emojiOf({"Corazones", "Estrellas", "Animales"}));
    EXPECT_EQ(StickerCatalog::localFallback(QStringLiteral("CARI")), emojiOf({"Caritas"}));
    // The query is not trimmed, so a leading space finds no category.
    EXPECT_TRUE(StickerCatalog::localFallback(QStringLiteral(" cor")).empty());
}

// The query is trimmed and lower-cased, then matched as a substring, with matches kept in
// catalogue order. Accents are not folded, so "salmón" misses "salmon" while "mon" finds it.
TEST(NamedColors, SearchTrimsAndLowerCasesWithoutFoldingAccents)
{
    ASSERT_EQ(namedColors().size(), 30u);
    EXPECT_EQ(namedColors()[0].name, QStringLiteral("rosa"));
    EXPECT_EQ(namedColors()[9].name, QStringLiteral("negro"));
    EXPECT_EQ(namedColors()[10].name, QStringLiteral("blanco"));
    EXPECT_EQ(namedColors()[29].name, QStringLiteral("chocolate"));
    auto names = [](const QString& q) {
        QStringList out;
        for (const NamedColor& c : filterNamedColors(q)) {
            out.append(c.name);
        }
        return out;
    };
    EXPECT_EQ(names(QStringLiteral(" AZ ")), QStringList({"durazno", "azul"}));
    EXPECT_EQ(names(QStringLiteral("salmón")), QStringList());
    EXPECT_EQ(names(QStringLiteral("mon")), QStringList({"salmon"}));
    EXPECT_EQ(names(QStringLiteral("xyz")), QStringList());
    // A query of only spaces trims to empty and keeps all 30 colours.
    EXPECT_EQ(names(QStringLiteral("   ")).size(), 30);
    // The expected list for "a" is taken from the catalogue itself, so the check covers both
    // membership and order.
    QStringList withA;
    for (const NamedColor& c : namedColors()) {
        if (c.name.contains(QLatin1Char('a'))) {
            withA.append(c.name);
        }
    }
    EXPECT_EQ(names(QStringLiteral("a")), withA);
    // The label is six upper-case hex digits without the alpha byte.
    EXPECT_EQ(colorHexLabel(QColor::fromRgba(0xFF2D2A32)), QStringLiteral("#2D2A32"));
    EXPECT_EQ(colorHexLabel(QColor::fromRgba(0xFF00BCD4)), QStringLiteral("#00BCD4"));
}

}  // namespace
}  // namespace plenora::test
