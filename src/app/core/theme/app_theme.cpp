/*
 * Turns a brightness into the app's theme tokens and then into Qt's forms: a palette, and a style
 * sheet kept as parts per widget class. Some parts are built only when first needed, because they
 * draw arrow and tick icons into PNG files, cached on disk or kept in a temporary folder. apply
 * installs one application-wide sheet and stops the scoped sheets. applyScoped clears that sheet
 * and hands the parts to ScopedStyleSheet. Both share applyAllButSheet, which sets the kit style,
 * brightness, palette and font in that order. applyTo sets only brightness and palette on one
 * widget tree.
 */
#include "core/theme/app_theme.h"

#include "platform/system/folders.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/kit_style.h"
#include "platform/ui/scoped_style_sheet.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace plenora {

using platform::ui::isDark;

namespace {

// Lavender for text (text buttons, links): the named lavender in the dark theme, where it reads
// well; in the light theme a deeper lavender of the same hue, as the pale one hardly stands out
// from the cream page. Fills keep the named lavender.
QColor lavenderText(Brightness b)
{
    return isDark(b) ? AppColors::lavender : QColor::fromRgba(0xFF7253AC);
}

}  // namespace

// The accent colours (lavender, blush, mint, error and their on-colours) are the same for both
// brightnesses; what follows b is the surfaces and backgrounds, the on-surface colour, the text
// styles and a few alpha-blended fills.
ThemeTokens AppTheme::build(Brightness b)
{
    const bool dark = isDark(b);
    // One on-surface colour feeds the colour scheme, the app bar foreground, the icon colour and
    // the selected navigation label, so they stay alike when the theme flips.
    const QColor onSurface = dark ? AppColors::cream : AppColors::ink;

    ThemeTokens t;
    t.brightness = b;

    ColorScheme& cs = t.colorScheme;
    cs.brightness = b;
    cs.primary = AppColors::lavender;
    cs.onPrimary = AppColors::ink;
    cs.secondary = AppColors::blush;
    cs.onSecondary = AppColors::ink;
    cs.tertiary = AppColors::mint;
    cs.onTertiary = AppColors::ink;
    cs.error = AppColors::error;
    cs.onError = AppColors::white;
    cs.surface = dark ? AppColors::nightSurface : AppColors::white;
    cs.onSurface = onSurface;

    t.scaffoldBackground = dark ? AppColors::nightBackground : AppColors::cream;
    // Built for the same b, so the text colours match the surfaces chosen here.
    t.textTheme = AppTypography::textTheme(b);

    t.appBar.background = AppColors::transparent;
    t.appBar.foreground = onSurface;
    t.appBar.elevation = 0;
    t.appBar.scrolledUnderElevation = 0;
    t.appBar.centerTitle = false;
    // Label large is DM Sans 600 at 14 px; here only its size is raised to 16.
    t.appBar.titleStyle = AppTypography::labelLarge(b).withSize(16);

    t.card.color = dark ? AppColors::nightSurface : AppColors::white;
    t.card.elevation = 0;
    t.card.margin = 0;
    t.card.radius = 20;

    t.chip.background = AppColors::withAlpha(AppColors::blush, 0.4);
    t.chip.selectedColor = AppColors::lavender;
    t.chip.padding = QMarginsF(12, 4, 12, 4);
    t.chip.hasBorderSide = false;
    t.chip.radius = 24;
    t.chip.labelStyle = AppTypography::labelMedium(b);

    t.navigationBar.height = 64;
    t.navigationBar.background = dark ? AppColors::withAlpha(AppColors::nightSurface, 0.9)
                                      : AppColors::withAlpha(AppColors::white, 0.9);
    t.navigationBar.elevation = 0;
    t.navigationBar.indicator = AppColors::withAlpha(AppColors::lavender, 0.5);
    // Selected and unselected labels differ in colour and weight (600 against 500) on the same
    // medium label style.
    t.navigationBar.selectedLabel = AppTypography::labelMedium(b).withColor(onSurface).withWeight(600);
    t.navigationBar.unselectedLabel = AppTypography::labelMedium(b).withColor(AppColors::inkMuted).withWeight(500);

    t.divider.color = AppColors::glassBorder(b);
    t.divider.thickness = 1;

    t.icon.size = 22;
    t.icon.color = onSurface;

    t.floatingActionButton.background = AppColors::lavender;
    t.floatingActionButton.foreground = AppColors::ink;
    t.floatingActionButton.radius = 20;
    return t;
}

// Every colour group gets the same colours first, so an inactive window keeps the active look;
// only the disabled text roles are changed afterwards.
QPalette AppTheme::palette(const ThemeTokens& t)
{
    const bool dark = isDark(t.brightness);
    const ColorScheme& cs = t.colorScheme;
    const QColor muted = AppTypography::mutedText(t.brightness);
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, t.scaffoldBackground);
        p.setColor(g, QPalette::WindowText, cs.onSurface);
        p.setColor(g, QPalette::Base, cs.surface);
        p.setColor(g, QPalette::AlternateBase, dark ? AppColors::nightField : AppColors::sand);
        p.setColor(g, QPalette::Text, cs.onSurface);
        p.setColor(g, QPalette::PlaceholderText, muted);
        p.setColor(g, QPalette::Button, cs.surface);
        p.setColor(g, QPalette::ButtonText, cs.onSurface);
        p.setColor(g, QPalette::BrightText, cs.error);
        p.setColor(g, QPalette::Highlight, cs.primary);
        p.setColor(g, QPalette::HighlightedText, cs.onPrimary);
        // Links and visited links share the text lavender, so a visited link never looks
        // different.
        p.setColor(g, QPalette::Link, lavenderText(t.brightness));
        p.setColor(g, QPalette::LinkVisited, lavenderText(t.brightness));
        // The tooltip inverts the page: cream on dark, ink on light, matching the QToolTip rule of
        // the style sheet.
        p.setColor(g, QPalette::ToolTipBase, dark ? AppColors::cream : AppColors::ink);
        p.setColor(g, QPalette::ToolTipText, dark ? AppColors::ink : AppColors::cream);
        p.setColor(g, QPalette::Light, dark ? AppColors::nightField : AppColors::white);
        p.setColor(g, QPalette::Midlight, dark ? AppColors::nightSurface : AppColors::sand);
        p.setColor(g, QPalette::Mid, muted);
        p.setColor(g, QPalette::Dark, dark ? AppColors::black : AppColors::inkMuted);
        p.setColor(g, QPalette::Shadow, AppColors::black);
    }
    // On-surface at 0.38 alpha (about 97 of 255) for disabled text, set after the loop so it
    // overrides only the Disabled group.
    QColor disabledText = cs.onSurface;
    disabledText.setAlphaF(0.38);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

namespace {

// Alpha is written as an integer 0–255, which Qt's rgba() accepts; opaque white gives rgba(255,
// 255, 255, 255).
QString css(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Label large, for example, gives: font-family: "DM Sans"; font-size: 14px; font-weight: 600;
QString font(const TextStyle& s)
{
    return QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3;")
        .arg(s.family).arg(s.size).arg(s.weight);
}

// The picture of an icon in one colour kept in the cache folder, under a name made from
// everything it is drawn from (the icon's file, colour, size and the toolkit's version): a later
// start finds it drawn. Empty when there is no cache folder or it cannot be written.
QString cachedIconFile(const QString& name, const QString& key, const QColor& colour, int size)
{
    // With no cache folder or an unreadable icon source, empty tells the caller to fall back to
    // its temporary folder.
    const QString cache = platform::Folders::cache();
    QFile source(platform::ui::IconLoader::sourcePath(name));
    if (cache.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The name hashes the icon's source bytes, the key (name, colour, size) and the running Qt
    // version, so a change to any of them yields a new file instead of a stale picture.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(source.readAll());
    hash.addData(key.toUtf8());
    hash.addData(QByteArray(qVersion()));
    const QDir folder(QDir(cache).filePath(QStringLiteral("style-icons")));
    // A SHA-256 in hex gives 64 characters plus ".png" inside the style-icons subfolder of the
    // cache.
    const QString file = folder.filePath(QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".png"));
    // Only a path the style sheet's url() reads as it stands.
    if (std::any_of(file.begin(), file.end(), [](QChar c) {
            // Spaces, brackets, quotes or backslashes anywhere in the path, the cache folder's own
            // part included, send the caller to the fallback.
            return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"') ||
                   c == QLatin1Char('\'') || c == QLatin1Char('\\');
        })) {
        return {};
    }
    // A missing file has size 0, as does an empty one, so both are drawn again; any file with
    // bytes counts as drawn.
    if (QFileInfo(file).size() > 0) {
        return file;
    }
    // Drawn at device pixel ratio 2.0, so an 18 px icon becomes a 36-pixel picture.
    const QPixmap picture = platform::ui::IconLoader::pixmap(name, colour, size, 2.0);
    if (picture.isNull() || !QDir().mkpath(folder.path())) {
        return {};
    }
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves
    // nothing under the final name.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit()) {
        return {};
    }
    return file;
}

// A picture of an icon in one colour for the style sheet's image properties (at twice the
// size, for sharp high-density screens): the one in the cache folder, else one written into a
// folder of its own that goes with the program. Empty when the icon cannot be drawn or written.
QString iconFile(const QString& name, const QColor& colour, int size)
{
    // Per-process memo keyed like "check-<8 hex digits of ARGB>-16"; empty results are stored too,
    // so an icon that failed is not tried again.
    static QHash<QString, QString> written;
    const QString key = QStringLiteral("%1-%2-%3").arg(name, colour.name(QColor::HexArgb).mid(1)).arg(size);
    if (const auto it = written.constFind(key); it != written.constEnd()) {
        return *it;
    }
    // The cache folder is tried first; the temporary folder is only the fallback.
    QString path = cachedIconFile(name, key, colour, size);
    if (path.isEmpty()) {
        // Created on first fallback and kept until exit, when QTemporaryDir removes it with the
        // pictures it holds.
        static QTemporaryDir folder;
        const QPixmap picture = platform::ui::IconLoader::pixmap(name, colour, size, 2.0);
        if (folder.isValid() && !picture.isNull()) {
            const QString file = QDir(folder.path()).filePath(key + QStringLiteral(".png"));
            if (picture.save(file, "PNG")) {
                path = file;
            }
        }
    }
    written.insert(key, path);
    return path;
}

// An empty path gives an empty rule, so the arrow or tick slot in a sheet is just left out instead
// of becoming a url() with no file.
QString imageRule(const QString& file) { return file.isEmpty() ? QString() : QStringLiteral("image: url(%1);").arg(file); }

}  // namespace

// s collects rules until part() wraps them with the classes they style; parts are appended in the
// order the rules are written, which is also the order styleSheet() joins them.
QList<platform::ui::ScopedStyleSheet::Part> AppTheme::styleSheetParts(const ThemeTokens& t)
{
    const ColorScheme& cs = t.colorScheme;
    const TextTheme& tt = t.textTheme;
    const QColor muted = AppTypography::mutedText(t.brightness);
    const QColor field = isDark(t.brightness) ? AppColors::nightField : AppColors::sand;
    QList<platform::ui::ScopedStyleSheet::Part> parts;
    QString s;
    // The rules written since the last part, as a part for widgets of `classes`.
    const auto part = [&](QList<QByteArray> classes, QStringList names = {}, QByteArray property = {}) {
        // std::exchange hands the rules over and leaves s empty for the next part.
        parts.append({std::move(classes), std::exchange(s, QString()), std::move(names), std::move(property)});
    };
    // A part whose rules are made when a widget of its classes first needs them (the pictures of
    // its arrows and ticks are drawn or looked up then).
    const auto lazyPart = [&](QList<QByteArray> classes, std::function<QString()> make) {
        // No rules now; only make, which the lambdas below fill with [=], copying t, the colour
        // scheme and the colours so the closure stays valid after this function returns.
        parts.append({std::move(classes), QString(), {}, {}, std::move(make)});
    };
    // QTipLabel is the class of Qt's own tooltip widget, so the part is tied to it.
    s += QStringLiteral("QToolTip { background-color: %1; color: %2; border: none; border-radius: 4px; padding: 4px 8px; %3 }\n")
             .arg(css(isDark(t.brightness) ? AppColors::cream : AppColors::ink),
                  css(isDark(t.brightness) ? AppColors::ink : AppColors::cream), font(tt.bodySmall.withSize(12)));
    part({"QTipLabel"});
    // Buttons: text buttons in the primary colour, filled buttons on it.
    s += QStringLiteral("QPushButton[kind=\"text\"] { background: transparent; color: %1; border: none; border-radius: 20px; padding: 10px 12px; min-height: 20px; %2 }\n")
             .arg(css(lavenderText(t.brightness)), font(tt.labelLarge));
    s += QStringLiteral("QPushButton[kind=\"text\"]:hover { background: %1; }\n").arg(css(AppColors::withAlpha(cs.primary, 0.12)));
    s += QStringLiteral("QPushButton[kind=\"text\"]:pressed { background: %1; }\n").arg(css(AppColors::withAlpha(cs.primary, 0.2)));
    // The keyboard's place among dialog buttons.
    s += QStringLiteral("QPushButton[kind=\"text\"]:focus { background: %1; }\n").arg(css(AppColors::withAlpha(cs.primary, 0.16)));
    s += QStringLiteral("QPushButton[kind=\"filled\"] { background: %1; color: %2; border: none; border-radius: 20px; padding: 10px 24px; min-height: 20px; %3 }\n")
             .arg(css(cs.primary), css(cs.onPrimary), font(tt.labelLarge));
    // darker(106) makes the hover fill about 6% darker than the primary.
    s += QStringLiteral("QPushButton[kind=\"filled\"]:hover { background: %1; }\n").arg(css(cs.primary.darker(106)));
    s += QStringLiteral("QPushButton[kind=\"filled\"]:disabled { background: %1; color: %2; }\n")
             .arg(css(AppColors::withAlpha(cs.onSurface, 0.12)), css(AppColors::withAlpha(cs.onSurface, 0.38)));
    // The button rules select only through the kind property, so that property goes with the part.
    part({"QPushButton"}, {}, "kind");
    // Dialog parts of the view kit.
    s += QStringLiteral("QLabel#plenoraDialogTitle { color: %1; font-family: \"%2\"; font-size: 24px; font-weight: 400; }\n")
             .arg(css(cs.onSurface), AppTypography::plusJakartaSans);
    s += QStringLiteral("QLabel#plenoraDialogText { color: %1; %2 }\n").arg(css(cs.onSurface), font(tt.bodyMedium));
    s += QStringLiteral("QLabel#plenoraFieldLabel { color: %1; %2 }\n").arg(css(muted), font(tt.bodySmall));
    s += QStringLiteral("QLabel#plenoraSnackBarText { %1 }\n").arg(font(tt.bodyMedium));
    // The labels are styled by object name; the names listed are exactly the four ids the rules
    // select.
    part({"QLabel"}, {QStringLiteral("plenoraDialogTitle"), QStringLiteral("plenoraDialogText"),
                      QStringLiteral("plenoraFieldLabel"), QStringLiteral("plenoraSnackBarText")});
    // Plain text fields: an underline that turns primary with the focus.
    s += QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; border-bottom: 1px solid %2; padding: 8px 0px; selection-background-color: %3; %4 }\n")
             .arg(css(cs.onSurface), css(muted), css(AppColors::withAlpha(cs.primary, 0.5)), font(tt.bodyLarge));
    s += QStringLiteral("QLineEdit:focus { border-bottom: 2px solid %1; }\n").arg(css(cs.primary));
    part({"QLineEdit"});
    // The hour and minute boxes of the time picker: big 44 px digits on a field-coloured pill that
    // turns primary-tinted with the focus.
    s += QStringLiteral("QSpinBox#plenoraTimeHour, QSpinBox#plenoraTimeMinute { background: %1; color: %2; border: none; border-radius: 8px; padding: 4px 8px; font-family: \"%3\"; font-size: 44px; }\n")
             .arg(css(field), css(cs.onSurface), AppTypography::plusJakartaSans);
    s += QStringLiteral("QSpinBox#plenoraTimeHour:focus, QSpinBox#plenoraTimeMinute:focus { background: %1; }\n")
             .arg(css(AppColors::withAlpha(cs.primary, 0.45)));
    part({"QSpinBox"}, {QStringLiteral("plenoraTimeHour"), QStringLiteral("plenoraTimeMinute")});
    // Menus (the text fields' own menu too): a rounded surface card with pastel highlights.
    const QColor edge = AppColors::withAlpha(AppColors::lavender, isDark(t.brightness) ? 0.35 : 0.6);
    s += QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 6px; %4 }\n"
                        "QMenu::item { background: transparent; color: %2; padding: 7px 24px 7px 12px; border-radius: 8px; }\n"
                        "QMenu::item:selected { background: %5; }\n"
                        "QMenu::item:disabled { color: %6; }\n"
                        "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }\n")
             .arg(css(cs.surface), css(cs.onSurface), css(edge), font(tt.bodyMedium),
                  css(AppColors::withAlpha(AppColors::lavender, 0.4)), css(AppColors::withAlpha(muted, 0.7)));
    part({"QMenu"});
    // Drop-downs: a filled pill like the text fields, a rounded list.
    lazyPart({"QComboBox"}, [=] {
        // combobox-popup: 0 makes Qt show the list popup that QComboBoxPrivateContainer and the
        // item view rules style; %2 and %9 are filled once and used in several rules.
        return QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 16px; "
                              "padding: 8px 14px; min-height: 20px; combobox-popup: 0; %4 }\n"
                              "QComboBox:focus, QComboBox:on { border: 2px solid %5; }\n"
                              "QComboBox::drop-down { border: none; width: 30px; subcontrol-origin: padding; "
                              "subcontrol-position: center right; }\n"
                              "QComboBox::down-arrow { %6 width: 18px; height: 18px; }\n"
                              "QComboBoxPrivateContainer { background: %7; border: 1px solid %8; border-radius: 12px; "
                              "padding: 4px; }\n"
                              "QComboBox QAbstractItemView { background: %7; color: %2; border: none; outline: 0; "
                              "selection-background-color: %9; selection-color: %2; }\n"
                              "QComboBox QAbstractItemView::item { min-height: 24px; padding: 4px 10px; border-radius: "
                              "8px; border: none; }\n"
                              "QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover { "
                              "background: %9; color: %2; }\n")
            .arg(css(field), css(cs.onSurface), css(AppColors::glassBorder(t.brightness)), font(tt.bodyMedium),
                 css(cs.primary), imageRule(iconFile(QStringLiteral("keyboard_arrow_down"), cs.onSurface, 18)),
                 css(cs.surface), css(edge), css(AppColors::withAlpha(AppColors::lavender, 0.4)));
    });
    // Check boxes: a rounded pastel square, lavender with a tick when checked.
    lazyPart({"QCheckBox"}, [=] {
        // The tick is an ink check drawn at 16 px and laid over the lavender of a checked box.
        return QStringLiteral("QCheckBox { color: %1; spacing: 8px; }\n"
                              "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 6px; border: 2px solid "
                              "%2; background: %3; }\n"
                              "QCheckBox::indicator:hover { background: %4; }\n"
                              "QCheckBox::indicator:checked { background: %5; border-color: %5; %6 }\n"
                              "QCheckBox::indicator:disabled { border-color: %7; }\n")
            .arg(css(cs.onSurface), css(AppColors::withAlpha(AppColors::lavender, isDark(t.brightness) ? 0.9 : 1.0)),
                 css(isDark(t.brightness) ? AppColors::nightField : AppColors::white),
                 css(AppColors::withAlpha(AppColors::lavender, 0.3)), css(AppColors::lavender),
                 imageRule(iconFile(QStringLiteral("check"), AppColors::ink, 16)),
                 css(AppColors::withAlpha(muted, 0.5)));
    });
    // The arrows of a tab bar too full for its width: round field-coloured buttons with the
    // kit's chevrons, big enough to hit.
    lazyPart({"QTabBar"}, [=] {
        // The scroller is 72 px wide, room for both round 32 px buttons with their 2 px side
        // margins.
        return QStringLiteral("QTabBar::scroller { width: 72px; }\n"
                              "QTabBar QToolButton { background: %1; border: 1px solid %2; border-radius: 16px; "
                              "margin: 4px 2px; min-width: 32px; min-height: 32px; }\n"
                              "QTabBar QToolButton:hover { background: %3; }\n"
                              "QTabBar QToolButton:disabled { background: transparent; border-color: transparent; }\n"
                              "QTabBar QToolButton::left-arrow { %4 width: 20px; height: 20px; }\n"
                              "QTabBar QToolButton::right-arrow { %5 width: 20px; height: 20px; }\n")
            .arg(css(field), css(AppColors::glassBorder(t.brightness)),
                 css(AppColors::withAlpha(AppColors::lavender, 0.4)),
                 imageRule(iconFile(QStringLiteral("chevron_left"), cs.onSurface, 20)),
                 imageRule(iconFile(QStringLiteral("chevron_right"), cs.onSurface, 20)));
    });
    // Thin scroll bars.
    s += QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }\n"
                        "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }\n"
                        "QScrollBar::handle { background: %1; border-radius: 4px; min-height: 24px; min-width: 24px; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(css(AppColors::withAlpha(muted, 0.4)));
    // Scroll bars are a plain part: their rules need no pictures, so they are built now.
    part({"QScrollBar"});
    return parts;
}

// Joins the parts in order and calls every make now, so building the whole sheet draws or looks up
// all the icons at once.
QString AppTheme::styleSheet(const ThemeTokens& t)
{
    QString s;
    for (const platform::ui::ScopedStyleSheet::Part& p : styleSheetParts(t)) {
        s += p.make ? p.make() : p.rules;
    }
    return s;
}

namespace {

// Everything of the theme but its style sheet.
ThemeTokens applyAllButSheet(QApplication* app, Brightness b)
{
    // Both ways of applying the theme go through here, so palette and font stay the same whichever
    // sheet mode is used.
    const ThemeTokens t = AppTheme::build(b);
    // Focus in each control's own shape, under the style sheet.
    platform::ui::KitStyle::install(app);
    // The brightness first: views read it when the palette change reaches them.
    platform::ui::setApplicationBrightness(b);
    QApplication::setPalette(AppTheme::palette(t));
    // Default font is body medium: Plus Jakarta Sans, 14 px, weight 400.
    QApplication::setFont(t.textTheme.bodyMedium.font());
    return t;
}

}  // namespace

void AppTheme::apply(QApplication* app, Brightness b)
{
    // No application, nothing is changed.
    if (!app) {
        return;
    }
    const ThemeTokens t = applyAllButSheet(app, b);
    // Every widget gets the whole sheet, lazy parts included, since styleSheet() runs each make.
    app->setStyleSheet(styleSheet(t));
    // The rules given widget by widget give way to the application's.
    platform::ui::ScopedStyleSheet::stop();
}

// Without an application nothing happens; otherwise everything is set as in apply, except the
// style sheet.
void AppTheme::applyScoped(QApplication* app, Brightness b)
{
    if (!app) {
        return;
    }
    const ThemeTokens t = applyAllButSheet(app, b);
    // Cleared only when set, since setting an application sheet makes Qt polish every widget
    // again.
    if (!app->styleSheet().isEmpty()) {
        app->setStyleSheet(QString());
    }
    // The parts go to ScopedStyleSheet, which gives each widget only the rules for its classes.
    platform::ui::ScopedStyleSheet::start(app, styleSheetParts(t));
}

// Sets brightness and palette on root, and Qt passes the palette on to its children; colours that
// come from the application's style sheet stay as they are.
void AppTheme::applyTo(QWidget* root, Brightness b)
{
    if (!root) {
        return;
    }
    platform::ui::setBrightness(root, b);
    root->setPalette(palette(build(b)));
}

}  // namespace plenora
