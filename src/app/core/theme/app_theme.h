#pragma once

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/scoped_style_sheet.h"

#include <QMarginsF>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace plenora {

struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary;
    QColor secondary, onSecondary;
    QColor tertiary, onTertiary;
    QColor error, onError;
    QColor surface, onSurface;
    bool operator==(const ColorScheme&) const = default;
};

struct AppBarTokens {
    QColor background;
    QColor foreground;
    double elevation = 0;
    double scrolledUnderElevation = 0;
    bool centerTitle = false;
    TextStyle titleStyle;
    bool operator==(const AppBarTokens&) const = default;
};

struct CardTokens {
    QColor color;
    double elevation = 0;
    double margin = 0;
    double radius = 0;
    bool operator==(const CardTokens&) const = default;
};

struct ChipTokens {
    QColor background;
    QColor selectedColor;
    QMarginsF padding;
    bool hasBorderSide = false;
    double radius = 0;
    TextStyle labelStyle;
    bool operator==(const ChipTokens&) const = default;
};

struct NavigationBarTokens {
    double height = 0;
    QColor background;
    double elevation = 0;
    QColor indicator;
    TextStyle selectedLabel;
    TextStyle unselectedLabel;
    bool operator==(const NavigationBarTokens&) const = default;
};

struct DividerTokens {
    QColor color;
    double thickness = 0;
    bool operator==(const DividerTokens&) const = default;
};

struct IconTokens {
    double size = 0;
    QColor color;
    bool operator==(const IconTokens&) const = default;
};

struct FabTokens {
    QColor background;
    QColor foreground;
    double radius = 0;
    bool operator==(const FabTokens&) const = default;
};

// Everything a theme sets, for one brightness.
struct ThemeTokens {
    Brightness brightness = Brightness::light;
    ColorScheme colorScheme;
    QColor scaffoldBackground;
    TextTheme textTheme;
    AppBarTokens appBar;
    CardTokens card;
    ChipTokens chip;
    NavigationBarTokens navigationBar;
    DividerTokens divider;
    IconTokens icon;
    FabTokens floatingActionButton;
    bool operator==(const ThemeTokens&) const = default;
};

// The two themes of the app, made by one builder, and their form for Qt: a palette with the
// colours and a style sheet for the standard controls.
class AppTheme {
public:
    static ThemeTokens light() { return build(Brightness::light); }
    static ThemeTokens dark() { return build(Brightness::dark); }
    static ThemeTokens build(Brightness b);

    static QPalette palette(const ThemeTokens& t);
    static QString styleSheet(const ThemeTokens& t);
    // The style sheet in parts, each for the widgets of the classes it styles (in its order).
    static QList<platform::ui::ScopedStyleSheet::Part> styleSheetParts(const ThemeTokens& t);

    // Puts the theme of b in force for the whole application: palette, style sheet and the
    // default font (body medium).
    static void apply(QApplication* app, Brightness b);
    // The same look, with the style sheet given only to the widgets it styles, each as it is
    // polished (ScopedStyleSheet), instead of the application-wide sheet every widget pays for.
    static void applyScoped(QApplication* app, Brightness b);
    // Puts the theme of b in force for one part of a window only (a preview); the style sheet
    // stays the application's.
    static void applyTo(QWidget* root, Brightness b);
};

}  // namespace plenora
