// Typefaces and icons shipped with the program.
#include "platform/ui/font_loader.h"
#include "platform/ui/icon_loader.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace plenora::platform::ui;
using plenora::test::LogCapture;

namespace {

// The result is empty when no data folder was built; the test that uses it skips then.
QString fontsDir()
{
    const QString data = plenora::test::dataDir();
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("lumen_assets/fonts"));
}

// The faces Qt draws a text with.
QSet<QString> facesOf(const QFont& font, const QString& text)
{
    // Laying out one line fills glyphRuns with every face Qt uses, fallback faces included.
    // baseFamily folds optical-size names into one family per face.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QSet<QString> faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        faces.insert(FontLoader::baseFamily(run.rawFont().familyName()).toLower());
    }
    return faces;
}

}  // namespace

TEST(FontLoader, FamilyNamesWithAnOpticalSizeHaveAPlainName)
{
    struct Case {
        const char* family;
        const char* base;
    } cases[] = {{"DM Sans 9pt", "DM Sans"}, {"Foo 12.5pt", "Foo"}, {"Plus Jakarta Sans", "Plus Jakarta Sans"},
                 {"9pt", "9pt"}, {"DM Sans 9pt Medium", "DM Sans 9pt Medium"}, {"A  7pt", "A"},
                 {"A\t7pt", "A"}, {"A .5pt", "A .5pt"}, {"A 1.pt", "A 1.pt"}, {"A 7", "A 7"},
                 {"A7pt", "A7pt"}, {" 7pt", " 7pt"}, {"A 7.25pt", "A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FontLoader::baseFamily(QString::fromLatin1(c.family)), QString::fromLatin1(c.base));
    }
}

TEST(FontLoader, TheExtendedSubsetOfAFaceWithABasicFileIsLeftOut)
{
    // An extended file is left out only when the basic file of the same face, weight and style is
    // also present.
    const QSet<QString> present = {QStringLiteral("a-latin-400-normal.woff2"), QStringLiteral("a-latin-ext-400-normal.woff2"),
                                   QStringLiteral("b-latin-ext-700-normal.woff2")};
    EXPECT_TRUE(FontLoader::shadowedSubset(QStringLiteral("a-latin-ext-400-normal.woff2"), present));
    EXPECT_FALSE(FontLoader::shadowedSubset(QStringLiteral("a-latin-400-normal.woff2"), present));
    EXPECT_FALSE(FontLoader::shadowedSubset(QStringLiteral("b-latin-ext-700-normal.woff2"), present))
        << "an extended file without its basic sibling is the face's only file";
}

TEST(FontLoader, EveryShippedFamilyDrawsSpanishTextInItsOwnFace)
{
    if (fontsDir().isEmpty()) {
        GTEST_SKIP() << "no built data folder";
    }
    // The test main registered the folder with FontLoader; a second call registers nothing.
    EXPECT_TRUE(FontLoader::registerFolder(fontsDir()).isEmpty());
    for (const char* family : {"Great Vibes", "Playfair Display", "DM Sans", "Plus Jakarta Sans"}) {
        for (int weight : {400, 600, 700}) {
            // Great Vibes is tried only at weight 400.
            if (QLatin1String(family) == QLatin1String("Great Vibes") && weight != 400) {
                continue;
            }
            QFont f{QString::fromLatin1(family)};
            f.setPixelSize(20);
            f.setWeight(static_cast<QFont::Weight>(weight));
            // Accented letters, ñ, ¿, the dash and the ellipsis each need a glyph in the face. A
            // missing glyph would add a fallback face to the set.
            const QSet<QString> faces = facesOf(f, QStringLiteral("¿Qué hábitos? Ñandú — 24…"));
            EXPECT_EQ(faces, QSet<QString>{QString::fromLatin1(family).toLower()}) << family << " " << weight;
        }
    }
}

TEST(FontLoader, AFolderWithoutFontsIsReported)
{
    plenora::test::TempDir dir;
    LogCapture log;
    // An empty folder registers nothing and logs a line that names the folder.
    EXPECT_TRUE(FontLoader::registerFolder(dir.path()).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Sin tipografías en ") + dir.path()));
}

TEST(FontLoader, AnUnreadableFileIsSkippedWithADebugLine)
{
    plenora::test::TempDir dir;
    // The name fits the shipped pattern, but the content is not a font.
    QFile bad(dir.file(QStringLiteral("roto-latin-400-normal.woff2")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no es una tipografía");
    bad.close();
    LogCapture log;
    EXPECT_TRUE(FontLoader::registerFolder(dir.path()).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("No se pudo cargar la tipografía")));
}

TEST(IconLoader, DrawsTheNamedSymbolInTheColourAtTheResolution)
{
    if (!IconLoader::exists(QStringLiteral("check"))) {
        GTEST_SKIP() << "icons not built";
    }
    // 24 logical pixels at ratio 2.0 give a 48 × 48 device pixmap.
    const QPixmap p = IconLoader::pixmap(QStringLiteral("check"), QColor(200, 30, 40), 24, 2.0);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(48, 48));
    EXPECT_DOUBLE_EQ(p.devicePixelRatio(), 2.0);
    const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // Every fully opaque pixel must be exactly the colour asked for. Partly covered edge
            // pixels are left out here.
            if (qAlpha(px) == 255) {
                ++opaque;
                ASSERT_EQ(qRgb(qRed(px), qGreen(px), qBlue(px)), qRgb(200, 30, 40));
            }
        }
    }
    // More than 40 opaque pixels show a symbol was drawn, and the transparent corner shows its
    // background was left clear.
    EXPECT_GT(opaque, 40);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The file a style sheet names is one the build's image readers load.
    EXPECT_FALSE(QImage(IconLoader::sourcePath(QStringLiteral("check"))).isNull());
}

TEST(IconLoader, TheColourIsPutInAsAFillInTheSourceInModeWouldPutIt)
{
    if (!IconLoader::exists(QStringLiteral("check"))) {
        GTEST_SKIP() << "icons not built";
    }
    // In white, each pixel holds the mask's coverage in every channel.
    const QImage white = IconLoader::pixmap(QStringLiteral("check"), Qt::white, 24, 2.0).toImage();
    ASSERT_EQ(white.format(), QImage::Format_ARGB32_Premultiplied);
    // A black image carrying only the coverage as alpha, used as the source for the expected
    // images.
    QImage mask(white.size(), QImage::Format_ARGB32_Premultiplied);
    int edge = 0;
    for (int y = 0; y < white.height(); ++y) {
        for (int x = 0; x < white.width(); ++x) {
            const int a = qAlpha(white.pixel(x, y));
            edge += a > 0 && a < 255;
            mask.setPixel(x, y, qRgba(0, 0, 0, a));
        }
    }
    ASSERT_GT(edge, 10) << "the mask has antialiased edges to tell roundings apart";
    // The colours include partial and zero alphas, so rounding on the antialiased edges is
    // compared exactly.
    const QColor colours[] = {QColor(200, 30, 40), QColor(138, 111, 196, 115), QColor(44, 36, 52, 31),
                              QColor(255, 254, 1, 254), QColor(10, 200, 90, 0)};
    for (const QColor& colour : colours) {
        QImage expected = mask.copy();
        {
            QPainter p(&expected);
            // SourceIn keeps the mask's coverage and scales the fill colour by it.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(expected.rect(), colour);
        }
        QImage drawn = IconLoader::pixmap(QStringLiteral("check"), colour, 24, 2.0).toImage();
        drawn.setDevicePixelRatio(1);
        EXPECT_EQ(drawn, expected) << colour.name(QColor::HexArgb).toStdString();
    }
}

TEST(IconLoader, UnknownOrMalformedNamesGiveNothingAndOneLine)
{
    LogCapture log;
    // Asking twice for the same unknown name must log only once; the count below checks this.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(IconLoader::pixmap(QStringLiteral("no_such_symbol"), Qt::black, 24).isNull());
    }
    // Names that climb out of the icon folder give no pixmap, no existence and no source path.
    EXPECT_TRUE(IconLoader::pixmap(QStringLiteral("../../etc/passwd"), Qt::black, 24).isNull());
    EXPECT_FALSE(IconLoader::exists(QStringLiteral("../check")));
    EXPECT_TRUE(IconLoader::sourcePath(QStringLiteral("../check")).isEmpty());
    int lines = 0;
    for (const QString& l : log.lines()) {
        lines += l.contains(QStringLiteral("Icono no encontrado: rounded/no_such_symbol")) ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}
