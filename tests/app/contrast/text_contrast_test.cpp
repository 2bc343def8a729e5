// Text drawn in the theme's colours stands out from what it is drawn on by at least 4.5 : 1
// (the usual reading threshold for body-sized text), in the light and the dark theme.
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_typography.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/updates/update_availability_banner.h"
#include "platform/ui/kit_style.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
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

// A button's focus ring, painted with the keyboard focus, stands at 3 : 1 or more against the
// page around the button and against the button's own fill, in both themes (a ring of the label's
// ink alone stood at 1.1 : 1 against the night page around a lavender pill).
TEST(TextContrast, TheFocusRingOfAButtonStandsAgainstThePageAndTheButtonsFill)
{
    platform::ui::KitStyle::install(qobject_cast<QApplication*>(QCoreApplication::instance()));
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        for (const char* kind : {"filled", "text"}) {
            SCOPED_TRACE(std::string(b == Brightness::light ? "light " : "dark ") + kind);
            const ThemeTokens t = AppTheme::build(b);
            QWidget page;
            page.setStyleSheet(AppTheme::styleSheet(t));
            page.setPalette(AppTheme::palette(t));
            page.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&page);
            layout->setContentsMargins(20, 20, 20, 20);
            auto* button = new QPushButton(QStringLiteral("Guardar"), &page);
            button->setProperty("kind", QString::fromLatin1(kind));
            layout->addWidget(button);
            page.resize(240, 100);
            page.show();
            QApplication::setActiveWindow(&page);
            page.setAttribute(Qt::WA_KeyboardFocusChange);
            button->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QImage shot = page.grab().toImage();
            const QPoint edge = button->mapTo(&page, QPoint(0, button->height() / 2));
            const QColor ground = t.scaffoldBackground;
            const QColor fill = QColor(shot.pixel(edge + QPoint(8, 0)));
            // The pixels across the ring, from the outline inwards: the outermost must stand
            // against the page, and one of them against the fill.
            const QColor outer(shot.pixel(edge + QPoint(1, 0)));
            EXPECT_GE(contrast(outer, ground), 3.0) << name(outer) << " on " << name(ground);
            double best = 0;
            for (int x = 1; x <= 4; ++x) {
                best = std::max(best, contrast(QColor(shot.pixel(edge + QPoint(x, 0))), fill));
            }
            EXPECT_GE(best, 3.0) << "against the fill " << name(fill);
        }
    }
}

}  // namespace
