// Text drawn in the theme's colours stands out from what it is drawn on by at least 4.5 : 1
// (the usual reading threshold for body-sized text), in the light and the dark theme.
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_typography.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/updates/update_availability_banner.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace plenora;

namespace {

double channel(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// `over` composed on an opaque `under`.
QColor composed(const QColor& over, const QColor& under)
{
    const double a = over.alphaF();
    auto mix = [a](int o, int u) { return static_cast<int>(std::lround(o * a + u * (1 - a))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

double contrast(const QColor& text, const QColor& ground)
{
    const double a = luminance(text) + 0.05;
    const double b = luminance(ground) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

std::string name(const QColor& c) { return c.name(QColor::HexRgb).toStdString(); }

TEST(TextContrast, TextButtonsReadOnThePageTheSurfacesAndTheirPressedFill)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(b == Brightness::light ? "light" : "dark");
        const ThemeTokens t = AppTheme::build(b);
        // The colour a text button really gets from the theme's style sheet.
        QWidget root;
        root.setStyleSheet(AppTheme::styleSheet(t));
        root.setPalette(AppTheme::palette(t));
        auto* button = new QPushButton(QStringLiteral("Aceptar"), &root);
        button->setProperty("kind", QStringLiteral("text"));
        button->ensurePolished();
        const QColor text = button->palette().color(QPalette::ButtonText);
        const QColor page = t.scaffoldBackground;
        const QColor grounds[] = {
            page,
            t.colorScheme.surface,                                                 // dialogs and cards
            composed(AppColors::glassOverlay(b), page),                            // glass cards
            composed(AppColors::withAlpha(t.colorScheme.primary, 0.2), page),      // pressed
            composed(AppColors::withAlpha(t.colorScheme.primary, 0.2), t.colorScheme.surface),
        };
        for (const QColor& ground : grounds) {
            EXPECT_GE(contrast(text, ground), 4.5) << name(text) << " on " << name(ground);
        }
        // Links are text too.
        EXPECT_GE(contrast(AppTheme::palette(t).color(QPalette::Link), page), 4.5);
        // The fills keep the named lavender.
        EXPECT_EQ(t.colorScheme.primary, AppColors::lavender);
        EXPECT_EQ(t.floatingActionButton.background, AppColors::lavender);
    }
}

// The update banner's error, in the theme's error red deepened as far as it must be, reads on
// the lavender strip (the plain red stands at 1.7 : 1 in the light theme and 1.4 : 1 in the dark).
TEST(TextContrast, TheUpdateBannersErrorReadsOnItsStrip)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(b == Brightness::light ? "light" : "dark");
        const QColor strip = UpdateAvailabilityBanner::stripColor(b);
        EXPECT_LT(AppColors::contrast(AppColors::error, strip), 2.0);
        const QColor text = UpdateAvailabilityBanner::errorTextColor(b);
        EXPECT_GE(AppColors::contrast(text, strip), 4.5) << name(text) << " on " << name(strip);
        EXPECT_GT(text.red(), text.green()) << "still a red";
    }
}

// The canvas toolbar's palette icon is drawn in the pen colour, which the user picks; every pen
// colour of the strip stays visible on the toolbar (3 : 1 for an icon): by itself, or on a disc
// that stands out both from the icon and from the toolbar. The ink pen on the dark toolbar is
// the case that vanished.
TEST(TextContrast, ThePenColouredPaletteIconIsSeenOnTheToolbarInBothThemes)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(b == Brightness::light ? "light" : "dark");
        QWidget toolbar;
        platform::ui::setBrightness(&toolbar, b);
        const QColor ground = canvasToolbarGround(&toolbar);
        for (QRgb rgb : CanvasEditorScreen::swatchColors()) {
            const QColor pen = QColor::fromRgba(rgb);
            SCOPED_TRACE(name(pen));
            if (!fadesIntoToolbar(pen, &toolbar)) {
                EXPECT_GE(AppColors::contrast(pen, ground), 3.0);
                continue;
            }
            const QColor disc = AppColors::backdropFor(pen);
            EXPECT_GE(AppColors::contrast(pen, disc), 3.0);
            EXPECT_GE(AppColors::contrast(disc, ground), 3.0);
        }
        EXPECT_EQ(fadesIntoToolbar(AppColors::ink, &toolbar), b == Brightness::dark);
    }
}

}  // namespace
