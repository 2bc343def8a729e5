// The theme in force: applying it, following the system setting, and the themed views.
#include "core/theme/app_theme.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/theme_controller.h"
#include "core/theme/themed_label.h"
#include "platform/ui/font_loader.h"
#include "platform/ui/scoped_style_sheet.h"
#include "platform/ui/system_brightness.h"
#include "support/await.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace plenora;
using platform::ui::Brightness;
using platform::ui::SystemBrightness;

namespace {

// Restores the system setting and the light theme after a test.
struct ThemeFixture : ::testing::Test {
    void TearDown() override
    {
        // Clears any brightness override and reapplies the light theme with the application-wide
        // sheet. This keeps a test that switched to dark, or to the scoped sheet, from changing
        // the next one.
        SystemBrightness::instance().setOverride(std::nullopt);
        AppTheme::apply(qApp, Brightness::light);
    }
};

}  // namespace

// Applying a theme sets the application palette, and each widget must report the applied
// brightness. That includes the scroll area's inner widget, which was created without a parent.
// The order is dark then light, so the second pass shows that switching back also reaches every
// widget.
TEST_F(ThemeFixture, AppliedThemeReachesEveryWidgetThroughThePalette)
{
    QWidget page;
    auto* field = new QLineEdit(&page);
    auto* button = new QPushButton(QStringLiteral("Guardar"), &page);
    // The "kind" property is what the style sheet's button rules select on.
    button->setProperty("kind", QStringLiteral("text"));
    auto* scroll = new QScrollArea(&page);
    auto* inner = new QWidget();
    scroll->setWidget(inner);
    page.show();
    for (Brightness b : {Brightness::dark, Brightness::light}) {
        AppTheme::apply(qApp, b);
        // The static_casts give the initializer list a single element type.
        for (QWidget* w : {static_cast<QWidget*>(&page), static_cast<QWidget*>(field), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(inner)}) {
            EXPECT_EQ(platform::ui::brightnessOf(w), b) << w->metaObject()->className();
        }
        // Applying the theme also sets the application font to the body medium family.
        EXPECT_EQ(QApplication::font().family(), QStringLiteral("Plus Jakarta Sans")) << "body medium";
    }
}

namespace {

// A page of the controls the style sheet styles, beside ones it does not, and a page's own sheet
// over controls that the application's rules style too.
QWidget* styledControls(bool withOwnSheets)
{
    auto* page = new QWidget();
    // WA_DontShowOnScreen lets the page be shown, polished and rendered without a window
    // appearing.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    auto* column = new QVBoxLayout(page);
    auto* text = new QPushButton(QStringLiteral("Cancelar"));
    text->setProperty("kind", QStringLiteral("text"));
    auto* filled = new QPushButton(QStringLiteral("Guardar"));
    filled->setProperty("kind", QStringLiteral("filled"));
    // Held down: the press rule.
    auto* held = new QPushButton(QStringLiteral("Aceptar"));
    held->setProperty("kind", QStringLiteral("text"));
    // Keeping the button pressed makes the sheet's press rule appear in the rendered picture.
    held->setDown(true);
    auto* off = new QPushButton(QStringLiteral("Borrar"));
    off->setProperty("kind", QStringLiteral("filled"));
    off->setEnabled(false);
    auto* title = new QLabel(QStringLiteral("Nueva meta"));
    // The title rule matches on this object name; the plain "Texto" label beside it has none.
    title->setObjectName(QStringLiteral("plenoraDialogTitle"));
    auto* check = new QCheckBox(QStringLiteral("Hecho"));
    check->setChecked(true);
    auto* combo = new QComboBox();
    combo->addItems({QStringLiteral("Salud"), QStringLiteral("Estudio")});
    auto* scroll = new QScrollArea();
    auto* tall = new QLabel(QStringLiteral("Una\nlista\nlarga\nde\nlíneas\nque\nno\ncabe"));
    scroll->setWidget(tall);
    // Eight lines in a height of 60 force a vertical scroll bar, which the sheet styles even
    // though the scroll area itself is not styled.
    scroll->setFixedHeight(60);
    // The button with no kind and the plain label are among the controls that the next test
    // expects the sheet to leave alone.
    for (QWidget* w : std::initializer_list<QWidget*>{text, held, filled, off, new QPushButton(QStringLiteral("Plano")),
                                                      title, new QLabel(QStringLiteral("Texto")),
                                                      new QLineEdit(QStringLiteral("Campo")), check, combo, scroll}) {
        column->addWidget(w);
    }
    // Without the page's own sheets the page ends here; the own-sheet group is appended below only
    // for the other variant.
    if (!withOwnSheets) {
        return page;
    }
    // The page's own rules stand above the application's, on the button inside it as well.
    auto* own = new QWidget();
    // A container sheet that colours and outlines every button in red, including the button below
    // that has a kind. This tests that the page's rules win over the theme's rules either way.
    own->setStyleSheet(QStringLiteral("QPushButton { color: rgb(200, 30, 30); border: 1px solid rgb(200, 30, 30); }"));
    auto* inOwn = new QVBoxLayout(own);
    auto* ownButton = new QPushButton(QStringLiteral("Propio"));
    ownButton->setProperty("kind", QStringLiteral("text"));
    inOwn->addWidget(ownButton);
    auto* bare = new QLineEdit(QStringLiteral("Sin borde"));
    // A field whose own sheet removes its background and border, set on top of whatever the theme
    // gives line edits.
    bare->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    inOwn->addWidget(bare);
    column->addWidget(own);
    return page;
}

QImage pictureOf(QWidget* page)
{
    // A fixed size, a transparent fill and processEvents before rendering, so that show, polish
    // and layout have finished. Two pages built alike then give pictures that can be compared
    // pixel for pixel.
    page->resize(320, 660);
    page->show();
    QCoreApplication::processEvents();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    page->render(&image);
    return image;
}

}  // namespace

// For each brightness and each page variant, a picture taken under apply is the expected result. A
// page built after applyScoped must match it exactly, even though applyScoped leaves the
// application's sheet empty. The second half then checks which widgets received a sheet at all.
TEST_F(ThemeFixture, SheetGivenWidgetByWidgetLooksAsTheApplicationsOwn)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        for (bool withOwnSheets : {true, false}) {
            AppTheme::apply(qApp, b);
            std::unique_ptr<QWidget> wide(styledControls(withOwnSheets));
            const QImage expected = pictureOf(wide.get());
            AppTheme::applyScoped(qApp, b);
            EXPECT_TRUE(qApp->styleSheet().isEmpty());
            std::unique_ptr<QWidget> scoped(styledControls(withOwnSheets));
            EXPECT_EQ(pictureOf(scoped.get()), expected)
                << (b == Brightness::dark ? "dark" : "light") << (withOwnSheets ? ", a page's own sheets" : "");
        }
        // A fresh plain page under the scoped theme left in force by the last loop pass. It is
        // rendered so that every widget has been polished before their styles are inspected.
        std::unique_ptr<QWidget> scoped(styledControls(false));
        pictureOf(scoped.get());

        // Only what the sheet styles pays for it.
        const auto underSheet = [](const QWidget* w) { return w->style()->inherits("QStyleSheetStyle"); };
        const QList<QPushButton*> buttons = scoped->findChildren<QPushButton*>();
        // The indexes follow the order in which the buttons were added to the page. The first is
        // the text button and the fifth is the one with no kind.
        ASSERT_EQ(buttons.size(), 5);
        EXPECT_TRUE(underSheet(buttons[0])) << "a text button";
        // The hover attribute is needed because a hover rule only repaints when the widget
        // receives hover events.
        EXPECT_TRUE(buttons[0]->testAttribute(Qt::WA_Hover)) << "it follows the pointer for its hover rule";
        EXPECT_FALSE(underSheet(buttons[4])) << "a button of no kind";
        EXPECT_FALSE(underSheet(scoped.get()));
        EXPECT_FALSE(underSheet(scoped->findChild<QScrollArea*>()));
        // The scroll area is not under the sheet, but its scroll bar is.
        EXPECT_TRUE(underSheet(scoped->findChild<QScrollArea*>()->verticalScrollBar()));
        // Among all labels, including the tall one inside the scroll area, only the one with the
        // dialog title name is under the sheet.
        for (QLabel* l : scoped->findChildren<QLabel*>()) {
            EXPECT_EQ(underSheet(l), l->objectName() == QStringLiteral("plenoraDialogTitle"))
                << l->text().toStdString();
        }
    }
}

TEST_F(ThemeFixture, TooltipTakesTheSheetsRulesOnItsOwn)
{
    // Shows a tooltip under the chosen mode, finds the tip among the visible top-level widgets and
    // renders it. If no tip is found the image stays null, which the ASSERT below reports.
    const auto tipPicture = [](Brightness b, bool scoped) {
        if (scoped) {
            AppTheme::applyScoped(qApp, b);
        } else {
            AppTheme::apply(qApp, b);
        }
        QWidget owner;
        owner.setAttribute(Qt::WA_DontShowOnScreen);
        owner.resize(200, 100);
        owner.show();
        QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), QStringLiteral("Abrir Google Calendar"), &owner);
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // If several visible tip widgets are found, the last one in the list is used.
            if (w->inherits("QTipLabel") && w->isVisible()) {
                tip = w;
            }
        }
        QImage image;
        if (tip) {
            image = QImage(tip->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            tip->render(&image);
            delete tip;  // the next tip is a new one, polished under the theme then in force
        }
        return image;
    };
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const QImage expected = tipPicture(b, false);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(tipPicture(b, true), expected) << (b == Brightness::dark ? "dark" : "light");
        // The scoped tip matched while the application's sheet stayed empty.
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << "the tip needed no application-wide sheet";
    }
}

TEST_F(ThemeFixture, FollowsTheSystemSettingLive)
{
    // The override stands in for the system setting, so each setOverride call acts as a live
    // change of system brightness.
    SystemBrightness& system = SystemBrightness::instance();
    system.setOverride(Brightness::light);
    ThemeController controller(qApp, &system);
    // The label is given a function from brightness to text style, so its colour follows each
    // theme change that the controller makes.
    ThemedLabel label(QStringLiteral("Hola"), [](Brightness b) { return AppTypography::bodyMedium(b); });
    label.show();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), AppColors::ink);

    system.setOverride(Brightness::dark);
    // One override change must reach the controller, the application palette and the label's own
    // palette without any further call.
    EXPECT_EQ(controller.brightness(), Brightness::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppColors::nightBackground);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), AppColors::cream) << "the label took the dark style";
    EXPECT_EQ(label.palette().color(QPalette::Window), AppColors::nightBackground);

    system.setOverride(Brightness::light);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), AppColors::ink);
    controller.setParent(nullptr);
}

TEST_F(ThemeFixture, EveryStyleDrawsInItsOwnTypeface)
{
    // This test needs the built data folder, so it is skipped when test::dataDir is empty.
    if (plenora::test::dataDir().isEmpty()) {
        GTEST_SKIP() << "no built data folder";
    }
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const TextTheme t = AppTypography::textTheme(b);
        for (const TextStyle& s : {t.displayLarge, t.displayMedium, t.headlineLarge, t.headlineMedium, t.titleLarge,
                                   t.titleMedium, t.bodyLarge, t.bodyMedium, t.bodySmall, t.labelLarge, t.labelMedium,
                                   AppTypography::titleMedium(b)}) {
            // A one-line layout of a sample with accented and inverted punctuation. Every glyph
            // run must come from a font of the style's family and weight, so any run drawn from
            // another typeface fails.
            QTextLayout layout(QStringLiteral("Ñandú: ¿hábitos?"), s.font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns()) {
                // Both sides are lower-cased, and the raw font's family goes through baseFamily
                // first, so only the family itself is compared.
                EXPECT_EQ(platform::ui::FontLoader::baseFamily(run.rawFont().familyName()).toLower(), s.family.toLower());
                EXPECT_EQ(run.rawFont().weight(), s.weight) << s.family.toStdString();
            }
        }
    }
}

TEST_F(ThemeFixture, DecoratedFieldShowsTheOutlineOfItsState)
{
    QWidget window;
    auto* edit = new QLineEdit();
    // The field wraps the line edit in a decoration. Its hint becomes the edit's placeholder text,
    // and its padding of 16 becomes the layout's margins.
    auto* field = new DecoratedField(edit, QStringLiteral("Tarea"), &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 100);
    window.show();
    // The window is made active so that focus changes take effect. Focus then moves
    // asynchronously, so each change is awaited before the border is read.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Tarea"));
    EXPECT_EQ(field->layout()->contentsMargins(), QMargins(16, 16, 16, 16));

    other->setFocus();
    ASSERT_TRUE(plenora::test::waitUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(field->activeBorder(), field->decoration().enabledBorder);
    edit->setFocus();
    ASSERT_TRUE(plenora::test::waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(field->activeBorder(), field->decoration().focusedBorder);
    // Once the field is disabled the base border is the active one, even though the edit held
    // focus just before.
    field->setEnabled(false);
    EXPECT_EQ(field->activeBorder(), field->decoration().border);

    // Applying dark changes the field's decoration and its edit's text colour without rebuilding
    // the field.
    AppTheme::apply(qApp, Brightness::dark);
    EXPECT_EQ(field->decoration().fillColor, AppColors::nightField);
    EXPECT_EQ(edit->palette().color(QPalette::Text), AppColors::cream);
}

TEST_F(ThemeFixture, WrappedLabelKeepsNoHeightPastAChangeOfWhatItMeasures)
{
    // After each change, the themed label (whose heights for widths it was asked are kept)
    // answers as a plain label set up the same way, for widths asked before and new ones.
    const QString words = QStringLiteral("Vaciado mental rápido de todo lo que ronda la cabeza esta semana");
    ThemedLabel themed(words, [](Brightness b) { return AppTypography::bodySmall(b); });
    QLabel plain(words);
    plain.setTextFormat(Qt::PlainText);
    // Both labels get the same font and word wrap, so only heights kept from earlier answers could
    // make them differ.
    for (QLabel* l : {static_cast<QLabel*>(&themed), &plain}) {
        l->setFont(themed.font());
        l->setWordWrap(true);
    }
    const std::vector<std::pair<const char*, std::function<void(QLabel&)>>> changes{
        {"as built", [](QLabel&) {}},
        {"longer text", [&](QLabel& l) { l.setText(words + QStringLiteral(" y la siguiente también")); }},
        {"larger font", [](QLabel& l) { QFont f = l.font(); f.setPixelSize(f.pixelSize() * 2); l.setFont(f); }},
        {"margin", [](QLabel& l) { l.setMargin(7); }},
        {"indent", [](QLabel& l) { l.setIndent(12); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(3, 9, 3, 9); }},
        {"minimum width", [](QLabel& l) { l.setMinimumWidth(150); }},
        {"minimum height", [](QLabel& l) { l.setMinimumHeight(300); }},
        {"shorter text", [](QLabel& l) { l.setText(QStringLiteral("Notas")); }},
        {"one line", [](QLabel& l) { l.setWordWrap(false); }},
    };
    for (const auto& [name, change] : changes) {
        change(themed);
        change(plain);
        // 60 and 240 are each asked twice, before and after 120. A height kept from before the
        // change would show up as a mismatch on the repeated width.
        for (int width : {60, 240, 120, 60, 240}) {
            EXPECT_EQ(themed.heightForWidth(width), plain.heightForWidth(width)) << name << " at " << width;
        }
    }
}
