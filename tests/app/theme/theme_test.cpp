// The two themes: palette, glass colours, decorations, shadow, typography and the theme tokens.
#include "core/theme/app_colors.h"
#include "core/theme/app_decorations.h"
#include "core/theme/app_shadows.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_typography.h"
#include "platform/ui/backdrop_filter.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace plenora;
using platform::ui::Brightness;

namespace {
// Each test that must hold in both themes loops over this pair, light first.
const Brightness kBoth[] = {Brightness::light, Brightness::dark};

// Labels a brightness in failure messages and traces; any value other than dark prints as "light".
std::string name(Brightness b)
{
    return b == Brightness::dark ? "dark" : "light";
}
}  // namespace

// withAlpha scales an opacity in 0..1 by 255 and rounds to the nearest alpha. The table includes
// exact halves, so it also fixes the rounding of ties upward: 0.7 gives 178.5 and must become 179,
// and 0.5 gives 127.5 and must become 128. Other rows are ordinary roundings, such as 0.45 × 255 =
// 114.75 becoming 115.
TEST(AppColors, AlphasAreTheColourTimes255RoundedHalvesUp)
{
    struct Case {
        double a;
        int alpha;
    } cases[] = {{0.7, 179}, {0.12, 31}, {0.55, 140}, {0.08, 20}, {0.25, 64},
                 {0.4, 102}, {0.9, 230}, {0.5, 128}, {0.45, 115}, {0.3, 77}};
    for (const Case& c : cases) {
        const QColor col = AppColors::withAlpha(AppColors::lavender, c.a);
        EXPECT_EQ(col.alpha(), c.alpha) << c.a;
        // rgb() drops the alpha, so this checks that only the alpha changed and the colour's
        // channels are those of lavender.
        EXPECT_EQ(col.rgb(), AppColors::lavender.rgb());
    }
}

// Each entry is compared as a whole ARGB word through rgba(), so the alpha counts as well as the
// colour. The two glass colours share one RGB and differ in alpha between the themes. transparent
// must be zero in every channel, not just in alpha.
TEST(AppColors, PaletteValuesAndGlassColours)
{
    struct Case {
        QColor colour;
        QRgb argb;
    } cases[] = {{AppColors::lavender, 0xFFC9B8E8}, {AppColors::blush, 0xFFF4C2C2}, {AppColors::mint, 0xFFB8E0D2},
                 {AppColors::peach, 0xFFFFDAB9}, {AppColors::butter, 0xFFFFF3CD}, {AppColors::ink, 0xFF2D2A32},
                 {AppColors::inkMuted, 0xFF8A8494}, {AppColors::inkMutedDark, 0xFFB8B0C4}, {AppColors::cream, 0xFFFAF7F2},
                 {AppColors::nightBackground, 0xFF1E1B24}, {AppColors::nightSurface, 0xFF2A2633},
                 {AppColors::sand, 0xFFF5F0EA}, {AppColors::nightField, 0xFF352F40}, {AppColors::error, 0xFFE57373},
                 {AppColors::glassBorder(Brightness::light), 0xB3FFFFFF}, {AppColors::glassBorder(Brightness::dark), 0x1FFFFFFF},
                 {AppColors::glassOverlay(Brightness::light), 0x8CFFFFFF}, {AppColors::glassOverlay(Brightness::dark), 0x14FFFFFF},
                 {AppColors::transparent, 0x00000000}};
    for (const Case& c : cases) {
        // std::hex makes the failure message print the expected word in hexadecimal, so it can be
        // read against the table.
        EXPECT_EQ(c.colour.rgba(), c.argb) << std::hex << c.argb;
    }
}

// The marble background is a diagonal gradient from (-1, -1) to (1, 1) with four stops: the base
// colour at 0 and at 1, a lavender blend at 0.35 and a blush blend at 0.7. It therefore starts and
// ends on the same colour. The blends are pinned as exact RGB values for each brightness.
TEST(AppDecorations, MarbleRunsCornerToCornerThroughTheTwoBlends)
{
    struct Case {
        Brightness b;
        QColor base, lavenderBlend, blushBlend;
    } cases[] = {{Brightness::light, AppColors::cream, QColor(246, 242, 241), QColor(250, 244, 239)},
                 {Brightness::dark, AppColors::nightBackground, QColor(44, 40, 52), QColor(43, 37, 45)}};
    for (const Case& c : cases) {
        const BoxDecoration d = AppDecorations::marbleBackground(c.b);
        // ASSERT rather than EXPECT, because every later line dereferences the gradient and a
        // missing one must stop this case first.
        ASSERT_TRUE(d.gradient);
        EXPECT_EQ(d.gradient->begin, QPointF(-1, -1));
        EXPECT_EQ(d.gradient->end, QPointF(1, 1));
        // The loop below indexes four stops, so a different count must end the test before any
        // index goes out of range.
        ASSERT_EQ(d.gradient->stops.size(), 4);
        const double at[] = {0.0, 0.35, 0.7, 1.0};
        const QColor colours[] = {c.base, c.lavenderBlend, c.blushBlend, c.base};
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(d.gradient->stops[i].first, at[i]);
            EXPECT_EQ(d.gradient->stops[i].second.rgba(), colours[i].rgba()) << name(c.b) << " stop " << i;
        }
    }
}

// Glass in both themes takes radius 16 unless one is given, the overlay colour as fill, a 1-wide
// border in the glass border colour, and no shadow.
TEST(AppDecorations, GlassUsesSixteenUnlessGivenARadius)
{
    for (Brightness b : kBoth) {
        const BoxDecoration plain = AppDecorations::glass(b);
        EXPECT_DOUBLE_EQ(plain.borderRadius, 16);
        EXPECT_EQ(plain.color, AppColors::glassOverlay(b));
        EXPECT_EQ(plain.borderColor, AppColors::glassBorder(b));
        EXPECT_DOUBLE_EQ(plain.borderWidth, 1);
        EXPECT_TRUE(plain.shadows.isEmpty());
        EXPECT_DOUBLE_EQ(AppDecorations::glass(b, 24).borderRadius, 24);
    }
    // The widget that glassFilter returns is held in a unique_ptr, so it is deleted when the test
    // ends. qobject_cast gives null for anything that is not a BackdropFilter, and the ASSERT
    // below stops on that.
    std::unique_ptr<QWidget> filter(AppDecorations::glassFilter(new QWidget()));
    std::unique_ptr<QWidget> wide(AppDecorations::glassFilter(new QWidget(), 24));
    auto* f = qobject_cast<platform::ui::BackdropFilter*>(filter.get());
    auto* w = qobject_cast<platform::ui::BackdropFilter*>(wide.get());
    ASSERT_TRUE(f && w);
    EXPECT_DOUBLE_EQ(f->radius(), 16);
    EXPECT_DOUBLE_EQ(w->radius(), 24);
    // The blur sigma of 12 is checked only on the default filter; the radius is the one setting
    // that differs between the two.
    EXPECT_DOUBLE_EQ(f->blur().sigma(), 12);
    // These radius constants are checked here as well. The chip value of 24 is also the radius
    // that pastelChip must use below.
    EXPECT_DOUBLE_EQ(AppDecorations::cardBorderRadius, 20);
    EXPECT_DOUBLE_EQ(AppDecorations::chipBorderRadius, 24);
}

// An unselected chip takes the given colour at alpha 115 for its fill and 77 for its border, with
// a border 1 wide. Those are the alphas withAlpha gives for 0.45 and 0.3 in the first test. A
// selected chip makes both opaque and widens the border to 1.5. Either way the colour's channels
// stay those of the colour passed in.
TEST(AppDecorations, PastelChipFillsAndBorders)
{
    struct Case {
        bool selected;
        int fillAlpha, borderAlpha;
        double width;
    } cases[] = {{false, 115, 77, 1.0}, {true, 255, 255, 1.5}};
    for (const Case& c : cases) {
        const BoxDecoration d = AppDecorations::pastelChip(AppColors::lavender, c.selected);
        // color and borderColor are dereferenced here, so the decoration has to set both for each
        // case.
        EXPECT_EQ(d.color->rgb(), AppColors::lavender.rgb());
        EXPECT_EQ(d.color->alpha(), c.fillAlpha);
        EXPECT_EQ(d.borderColor->rgb(), AppColors::lavender.rgb());
        EXPECT_EQ(d.borderColor->alpha(), c.borderAlpha);
        EXPECT_DOUBLE_EQ(d.borderWidth, c.width);
        EXPECT_DOUBLE_EQ(d.borderRadius, 24);
    }
}

// The hint text is copied as given, and the field is filled with sand in light and nightField in
// dark, with padding of 16 on every side. All three outlines have radius 20. The base outline has
// no colour and zero width, the enabled one uses the glass border at width 1, and the focused one
// uses lavender at 1.5.
TEST(AppDecorations, InputDecorationIsFilledWithThreeOutlines)
{
    struct Case {
        Brightness b;
        QColor fill;
    } cases[] = {{Brightness::light, AppColors::sand}, {Brightness::dark, AppColors::nightField}};
    for (const Case& c : cases) {
        const InputDecoration d = AppDecorations::inputDecoration(c.b, QStringLiteral("Tarea"));
        EXPECT_EQ(d.hintText, QStringLiteral("Tarea"));
        EXPECT_TRUE(d.filled);
        EXPECT_EQ(d.fillColor, c.fill);
        EXPECT_EQ(d.contentPadding, QMarginsF(16, 16, 16, 16));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. InputBorder values are then compared whole.
        EXPECT_EQ(d.border, (InputBorder{std::nullopt, 0, 20}));
        EXPECT_EQ(d.enabledBorder, (InputBorder{AppColors::glassBorder(c.b), 1, 20}));
        EXPECT_EQ(d.focusedBorder, (InputBorder{AppColors::lavender, 1.5, 20}));
    }
}

// soft() must give exactly one shadow: offset 8 downward, blur 24 and no spread. Only its colour,
// taken as a full ARGB word, depends on the brightness.
TEST(AppShadows, SoftIsOneShadowPerBrightness)
{
    struct Case {
        Brightness b;
        QRgb colour;
    } cases[] = {{Brightness::light, 0x142D2A32}, {Brightness::dark, 0x40000000}};
    for (const Case& c : cases) {
        const auto shadows = AppShadows::soft(c.b);
        ASSERT_EQ(shadows.size(), 1);
        EXPECT_EQ(shadows[0].offset, QPointF(0, 8));
        EXPECT_DOUBLE_EQ(shadows[0].blurRadius, 24);
        EXPECT_DOUBLE_EQ(shadows[0].spreadRadius, 0);
        // Comparing rgba() includes the alpha, which is the only thing that keeps a faint shadow
        // from being an opaque one.
        EXPECT_EQ(shadows[0].color.rgba(), c.colour);
    }
}

// Each row names a style factory and everything it must produce: family, size, weight, optional
// letter spacing and line height, and the colour for each theme. Only labelMedium and bodySmall
// use the muted ink, inkMuted in light and inkMutedDark in dark. Every other style uses ink in
// light and cream in dark.
TEST(AppTypography, EveryStyleByBrightness)
{
    const QString gv = QStringLiteral("Great Vibes"), pd = QStringLiteral("Playfair Display"),
                  dm = QStringLiteral("DM Sans"), pj = QStringLiteral("Plus Jakarta Sans");
    // An empty optional, used where a style must leave spacing or height unset. Comparing against
    // it fails if a style sets either value, even to zero.
    const std::optional<double> none;
    struct Case {
        const char* style;
        TextStyle (*make)(Brightness);
        QString family;
        double size;
        int weight;
        std::optional<double> spacing, height;
        QColor light, dark;
    } cases[] = {
        {"scriptDisplay", [](Brightness b) { return AppTypography::scriptDisplay(b, 28); }, gv, 28, 400, none, 1.2, AppColors::ink, AppColors::cream},
        {"scriptDisplayAlt", AppTypography::scriptDisplayAlt, pd, 36, 600, none, 1.25, AppColors::ink, AppColors::cream},
        {"headline", AppTypography::headline, pd, 24, 600, none, 1.3, AppColors::ink, AppColors::cream},
        {"titleLarge", AppTypography::titleLarge, dm, 18, 600, none, none, AppColors::ink, AppColors::cream},
        {"titleMedium", AppTypography::titleMedium, pj, 16, 600, none, none, AppColors::ink, AppColors::cream},
        {"labelLarge", AppTypography::labelLarge, dm, 14, 600, 0.2, none, AppColors::ink, AppColors::cream},
        {"labelMedium", AppTypography::labelMedium, pj, 12, 600, 0.4, none, AppColors::inkMuted, AppColors::inkMutedDark},
        {"bodyLarge", AppTypography::bodyLarge, dm, 16, 400, none, 1.5, AppColors::ink, AppColors::cream},
        {"bodyMedium", AppTypography::bodyMedium, pj, 14, 400, none, 1.45, AppColors::ink, AppColors::cream},
        {"bodySmall", AppTypography::bodySmall, pj, 12, 400, none, 1.4, AppColors::inkMuted, AppColors::inkMutedDark},
    };
    for (const Case& c : cases) {
        for (Brightness b : kBoth) {
            const TextStyle s = c.make(b);
            // Any failure in the checks below is tagged with the style's name and the brightness
            // being built.
            SCOPED_TRACE(std::string(c.style) + " " + name(b));
            EXPECT_EQ(s.family, c.family);
            EXPECT_DOUBLE_EQ(s.size, c.size);
            EXPECT_EQ(s.weight, c.weight);
            EXPECT_EQ(s.letterSpacing, c.spacing);
            EXPECT_EQ(s.height, c.height);
            EXPECT_EQ(s.color, b == Brightness::dark ? c.dark : c.light);
        }
    }
}

// Checks how textTheme fills each role. displayLarge is scriptDisplay at 48. headlineMedium is
// built on the spot with size 20, weight 600, no line height and the theme's text colour. The
// titleMedium role reuses labelLarge rather than the titleMedium style.
TEST(AppTypography, TextThemeRoles)
{
    for (Brightness b : kBoth) {
        const TextTheme t = AppTypography::textTheme(b);
        EXPECT_EQ(t.displayLarge, AppTypography::scriptDisplay(b, 48));
        EXPECT_EQ(t.displayMedium, AppTypography::scriptDisplayAlt(b));
        EXPECT_EQ(t.headlineLarge, AppTypography::headline(b));
        EXPECT_EQ(t.headlineMedium.family, QStringLiteral("Playfair Display"));
        EXPECT_DOUBLE_EQ(t.headlineMedium.size, 20);
        EXPECT_EQ(t.headlineMedium.weight, 600);
        // EXPECT_FALSE on the optional passes only when no height is set.
        EXPECT_FALSE(t.headlineMedium.height);
        EXPECT_EQ(t.headlineMedium.color, AppTypography::text(b));
        EXPECT_EQ(t.titleLarge, AppTypography::titleLarge(b));
        // The role title medium is the label style (DM Sans 14), while the style of that name
        // is Plus Jakarta Sans 16; both stand side by side.
        EXPECT_EQ(t.titleMedium, AppTypography::labelLarge(b));
        EXPECT_EQ(AppTypography::titleMedium(b).family, QStringLiteral("Plus Jakarta Sans"));
        EXPECT_EQ(t.bodyLarge, AppTypography::bodyLarge(b));
        EXPECT_EQ(t.bodyMedium, AppTypography::bodyMedium(b));
        EXPECT_EQ(t.bodySmall, AppTypography::bodySmall(b));
        EXPECT_EQ(t.labelLarge, AppTypography::labelLarge(b));
        EXPECT_EQ(t.labelMedium, AppTypography::labelMedium(b));
    }
}

// build(b) must equal light() or dark() as a whole set of tokens. The lines after it pin each
// token, choosing between two expected values where the themes differ.
TEST(AppTheme, BuiltFromOneBuilderWithTheListedValues)
{
    for (Brightness b : kBoth) {
        const bool dark = b == Brightness::dark;
        const ThemeTokens t = AppTheme::build(b);
        SCOPED_TRACE(name(b));
        EXPECT_EQ(t, b == Brightness::dark ? AppTheme::dark() : AppTheme::light());
        EXPECT_EQ(t.brightness, b);
        EXPECT_EQ(t.colorScheme.primary, AppColors::lavender);
        EXPECT_EQ(t.colorScheme.onPrimary, AppColors::ink);
        EXPECT_EQ(t.colorScheme.secondary, AppColors::blush);
        EXPECT_EQ(t.colorScheme.tertiary, AppColors::mint);
        EXPECT_EQ(t.colorScheme.error, AppColors::error);
        EXPECT_EQ(t.colorScheme.onError, AppColors::white);
        EXPECT_EQ(t.colorScheme.surface, dark ? AppColors::nightSurface : AppColors::white);
        EXPECT_EQ(t.colorScheme.onSurface, dark ? AppColors::cream : AppColors::ink);
        EXPECT_EQ(t.scaffoldBackground, dark ? AppColors::nightBackground : AppColors::cream);
        // Only the alpha of the app bar background is checked: it is fully transparent in both
        // themes.
        EXPECT_EQ(t.appBar.background.alpha(), 0);
        EXPECT_EQ(t.appBar.foreground, dark ? AppColors::cream : AppColors::ink);
        EXPECT_FALSE(t.appBar.centerTitle);
        // The app bar title is the labelLarge style with its size changed to 16, so it keeps that
        // style's family, weight and colour.
        EXPECT_EQ(t.appBar.titleStyle, AppTypography::labelLarge(b).withSize(16));
        EXPECT_EQ(t.card.color, dark ? AppColors::nightSurface : AppColors::white);
        EXPECT_DOUBLE_EQ(t.card.radius, 20);
        // Alpha 102 is what withAlpha gives for 0.4, and it is the same in both themes.
        EXPECT_EQ(t.chip.background.alpha(), 102);
        EXPECT_EQ(t.chip.padding, QMarginsF(12, 4, 12, 4));
        EXPECT_EQ(t.chip.labelStyle, AppTypography::labelMedium(b));
        EXPECT_DOUBLE_EQ(t.navigationBar.height, 64);
        // Compared as full ARGB words. Both themes share alpha 0xE6, which is 230, the value for
        // 0.9 in the first test. The dark word carries the RGB of nightSurface.
        EXPECT_EQ(t.navigationBar.background.rgba(), dark ? 0xE62A2633 : 0xE6FFFFFF);
        // Alpha 128 is the value withAlpha gives for 0.5.
        EXPECT_EQ(t.navigationBar.indicator.alpha(), 128);
        EXPECT_EQ(t.navigationBar.selectedLabel.color, dark ? AppColors::cream : AppColors::ink);
        EXPECT_EQ(t.navigationBar.selectedLabel.weight, 600);
        EXPECT_EQ(t.navigationBar.unselectedLabel.weight, 500);
        EXPECT_EQ(t.divider.color, AppColors::glassBorder(b));
        EXPECT_DOUBLE_EQ(t.icon.size, 22);
        EXPECT_EQ(t.icon.color, dark ? AppColors::cream : AppColors::ink);
        EXPECT_DOUBLE_EQ(t.floatingActionButton.radius, 20);
    }
}

// Splits the tokens into those that both themes share and those that must differ, then shows that
// the two text themes differ only in colour.
TEST(AppTheme, LightAndDarkDifferOnlyWhereTheyShould)
{
    const ThemeTokens l = AppTheme::light();
    const ThemeTokens d = AppTheme::dark();
    // The same in both.
    EXPECT_EQ(l.floatingActionButton, d.floatingActionButton);
    EXPECT_EQ(l.chip.background, d.chip.background);
    EXPECT_EQ(l.chip.selectedColor, d.chip.selectedColor);
    EXPECT_EQ(l.navigationBar.indicator, d.navigationBar.indicator);
    EXPECT_EQ(l.navigationBar.unselectedLabel.color, AppColors::inkMuted);
    // The unselected navigation label keeps inkMuted in dark as well. The muted text styles,
    // labelMedium and bodySmall, switch to inkMutedDark in the dark text theme.
    EXPECT_EQ(d.navigationBar.unselectedLabel.color, AppColors::inkMuted) << "stays inkMuted, unlike labelMedium";
    EXPECT_EQ(d.textTheme.labelMedium.color, AppColors::inkMutedDark);
    EXPECT_EQ(d.textTheme.bodySmall.color, AppColors::inkMutedDark);
    EXPECT_EQ(l.icon.size, d.icon.size);
    EXPECT_EQ(l.card.radius, d.card.radius);
    // Different.
    EXPECT_NE(l.scaffoldBackground, d.scaffoldBackground);
    EXPECT_NE(l.colorScheme.surface, d.colorScheme.surface);
    EXPECT_NE(l.colorScheme.onSurface, d.colorScheme.onSurface);
    EXPECT_NE(l.card.color, d.card.color);
    EXPECT_NE(l.navigationBar.background, d.navigationBar.background);
    EXPECT_NE(l.divider.color, d.divider.color);
    EXPECT_NE(l.textTheme, d.textTheme);
    // Apart from the colours, the text themes are the same.
    TextTheme recoloured = d.textTheme;
    for (TextStyle* s : {&recoloured.displayLarge, &recoloured.displayMedium, &recoloured.headlineLarge,
                         &recoloured.headlineMedium, &recoloured.titleLarge, &recoloured.titleMedium,
                         &recoloured.bodyLarge, &recoloured.bodyMedium, &recoloured.bodySmall,
                         &recoloured.labelLarge, &recoloured.labelMedium}) {
        s->color = QColor();
    }
    TextTheme lightRecoloured = l.textTheme;
    for (TextStyle* s : {&lightRecoloured.displayLarge, &lightRecoloured.displayMedium, &lightRecoloured.headlineLarge,
                         &lightRecoloured.headlineMedium, &lightRecoloured.titleLarge, &lightRecoloured.titleMedium,
                         &lightRecoloured.bodyLarge, &lightRecoloured.bodyMedium, &lightRecoloured.bodySmall,
                         &lightRecoloured.labelLarge, &lightRecoloured.labelMedium}) {
        s->color = QColor();
    }
    EXPECT_EQ(recoloured, lightRecoloured);
}

// palette() turns tokens into a QPalette that brightnessOf can read the brightness back from.
// Window comes from the scaffold background, WindowText from onSurface, and Highlight is lavender
// in both themes.
TEST(AppTheme, ThePaletteCarriesTheBrightness)
{
    for (Brightness b : kBoth) {
        const QPalette p = AppTheme::palette(AppTheme::build(b));
        EXPECT_EQ(platform::ui::brightnessOf(p), b);
        EXPECT_EQ(p.color(QPalette::Window), AppTheme::build(b).scaffoldBackground);
        EXPECT_EQ(p.color(QPalette::WindowText), AppTheme::build(b).colorScheme.onSurface);
        EXPECT_EQ(p.color(QPalette::Highlight), AppColors::lavender);
    }
}
