// What a user meets on the pages: long texts stay inside their cards, pages let the marble
// show through, the brain-dump button leaves the end of a page free, small ring slices keep
// their titles apart, and emoji draw in colour as one glyph.
#include "app/ux/ux_fixture.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_theme.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "data/repositories/budget_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_screen.h"
#include "features/budget/budget_tab_view.h"
#include "features/budget/excel_cell.h"
#include "features/budget/excel_row.h"
#include "features/budget/excel_table.h"
#include "features/budget/tabs/hormiga_tab.h"
#include "features/budget/tabs/fixed_tab.h"
#include "features/budget/tabs/income_tab.h"
#include "features/budget/tabs/resumen_ring_chart.h"
#include "features/budget/tabs/resumen_tab.h"
#include "features/budget/tabs/resumen_balance_row.h"
#include "features/calendar/daily_calendar_screen.h"
#include "features/calendar/daily_hour_row.h"
#include "features/wellness/brain_dump_fab.h"
#include "features/wellness/gastos_hormiga_screen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/font_loader.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/pastel_chip.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>

namespace plenora::test {
namespace {

// Maps the widget's top-left corner into the window and checks only the horizontal span, since
// QRect::right() is left + width - 1. For example, a 100 px widget at x = 610 in a 700 px window
// has right() 709 and fails, while the same widget at x = 600 ends at 699 and passes. The vertical
// position is never checked.
bool insideWindow(const QWidget* w, const QWidget* window)
{
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    return r.left() >= 0 && r.right() < window->width();
}

// A long title of words and emoji.
QString longTitle(int length) { return QStringLiteral("Revisar presupuesto 🧘‍♀️ ☕ ").repeated(20).left(length); }

// Router-level fixture for these checks: it navigates by path, opens the budget section and waits
// for a given budget tab to finish loading.
class LookTest : public RouterViewTest {
protected:
    // Events are processed after the route change so the new page is built before current<>()
    // reads it.
    void go(const QString& path)
    {
        router().go(path);
        QApplication::processEvents();
    }
    // Section 3 is the budget here. EXPECT_NE only records the failure and still returns null, so
    // each caller asserts on the result itself.
    BudgetScreen* budget()
    {
        tapSection(3);
        auto* screen = current<BudgetScreen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Selecting the index alone is not enough. The wait lasts until the tab view holds a page of
    // the requested type and has stopped loading, so the previous tab, still shown, never
    // satisfies it. If the wait times out, the last value read is returned, and it may be null.
    template <typename Page>
    Page* budgetTab(BudgetScreen* screen, int index)
    {
        screen->tabs()->setCurrentIndex(index);
        Page* page = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            page = qobject_cast<Page*>(screen->tabView()->page());
            return page && !screen->tabView()->isLoading();
        }));
        QApplication::processEvents();
        return page;
    }
    // The entry goes into the month selectedMonthProvider holds, and it is awaited so the row
    // exists before the budget screen reads it.
    void addEntry(double amount, const QString& type, const QString& title)
    {
        await(container->read(budgetRepositoryProvider)->addEntry(amount, type, container->read(selectedMonthProvider), title));
    }
};

// --- long texts ------------------------------------------------------------------------------

TEST_F(LookTest, ALongDailyBlockTitleIsCutInsideItsCardWithTheFullTextAsTooltip)
{
    // Each repeat of the title is 28 UTF-16 units, so 200 units end four letters into the eighth
    // repeat, after seven full sets of emoji.
    const QString title = longTitle(200);
    const QDateTime date = container->read(selectedDateProvider);
    DailyPlanRepository::PlanChanges changes;
    // One block at hour 7. The wait below expects it in row 1 of 17.
    changes.timeBlocks = plenora::platform::OrderedJson::array({{{"hour", 7}, {"title", title.toStdString()}}});
    // The repository takes a zero-based month, while QDate counts months from 1.
    await(container->read(dailyPlanRepositoryProvider)->savePlan(date.date().day(), date.date().month() - 1, changes));
    // The same checks must hold in a wide window and in a narrow one.
    for (int width : {1280, 700}) {
        SCOPED_TRACE(width);
        window->resize(width, 720);
        go(QStringLiteral("/calendario/diario"));
        auto* daily = current<DailyCalendarScreen>();
        ASSERT_NE(daily, nullptr);
        // Waits for both the full set of hour rows and the saved block to appear, since the plan
        // loads asynchronously.
        ASSERT_TRUE(waitUntil([&] { return daily->hourRows().size() == 17 && daily->hourRows()[1]->isFilled(); }));
        QApplication::processEvents();
        DailyHourRow* row = daily->hourRows()[1];
        EXPECT_EQ(row->title(), title);
        EXPECT_LE(daily->width(), width);
        EXPECT_TRUE(insideWindow(row->slot(), window.get()));
        auto* label = row->slot()->findChild<ThemedLabel*>();
        ASSERT_NE(label, nullptr);
        // The label shows a cut text while title() and the tooltip keep all of it.
        EXPECT_TRUE(label->isElided());
        EXPECT_EQ(label->toolTip(), title);
        EXPECT_TRUE(insideWindow(label, window.get()));
    }
}

TEST_F(LookTest, ALongBudgetRowTitleAndAnEnormousTotalStayInsideTheirCells)
{
    const QString title = longTitle(209);
    // An amount of 1e15 gives a total far wider than its column.
    addEntry(1e15, BudgetEntryType::hormiga, title);
    addEntry(12, BudgetEntryType::hormiga, QStringLiteral("x").repeated(209));  // one unbroken word
    for (int width : {1280, 700}) {
        SCOPED_TRACE(width);
        window->resize(width, 720);
        BudgetScreen* screen = budget();
        ASSERT_NE(screen, nullptr);
        // Tab 6 is the small-expense sheet.
        auto* tab = budgetTab<HormigaTab>(screen, 6);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(waitUntil([&] { return tab->table()->rows().size() == 2; }));
        QApplication::processEvents();
        EXPECT_LE(screen->width(), width);
        for (ExcelRow* row : tab->table()->rows()) {
            for (ExcelCell* cell : row->cells()) {
                if (ThemedLabel* label = cell->label()) {
                    // The label's rectangle, taken in the cell's own coordinates, must lie wholly
                    // inside the cell.
                    const QRect inCell(label->mapTo(cell, QPoint(0, 0)), label->size());
                    EXPECT_TRUE(cell->rect().contains(inCell)) << label->text().toStdString();
                    // What does not fit is cut with the whole text as tooltip.
                    const bool fits = label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
                    if (!fits) {
                        EXPECT_TRUE(label->isElided());
                        EXPECT_EQ(label->toolTip(), label->text());
                    }
                }
            }
        }
        // The title of the first row is cut, the enormous total too (in the middle).
        ThemedLabel* cut = tab->table()->rows().front()->cell(1)->label();
        ASSERT_NE(cut, nullptr);
        EXPECT_TRUE(cut->isElided());
        // Footer cell 2 is the total. text() keeps the whole formatted sum of both entries, while
        // shownText() is the cut form. Keeping both the leading "$" and the trailing ".00" shows
        // the cut falls in the middle.
        ThemedLabel* total = tab->table()->footer()->cell(2)->label();
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), formatMoney(1e15 + 12));
        EXPECT_TRUE(total->shownText().startsWith(QStringLiteral("$")));
        EXPECT_TRUE(total->shownText().endsWith(QStringLiteral(".00")));

        // The summary's amounts and the small-expense page keep to the window too.
        auto* summary = budgetTab<ResumenTab>(screen, 0);
        ASSERT_NE(summary, nullptr);
        QApplication::processEvents();
        EXPECT_LE(summary->width(), width);
        for (ResumenBalanceRow* line : summary->balanceRows()) {
            EXPECT_TRUE(insideWindow(line, window.get()));
        }
        // The same two entries appear as lines on the small-expense page. Both titles are long, so
        // each one must be elided.
        go(QStringLiteral("/gastos-hormiga"));
        auto* ants = current<GastosHormigaScreen>();
        ASSERT_NE(ants, nullptr);
        ASSERT_TRUE(waitUntil([&] { return ants->lines().size() == 2; }));
        QApplication::processEvents();
        EXPECT_LE(ants->width(), width);
        for (const GastosHormigaScreen::Line& line : ants->lines()) {
            EXPECT_TRUE(insideWindow(line.amount, window.get()));
            EXPECT_TRUE(line.title->isElided());
            EXPECT_EQ(line.title->toolTip(), line.title->text());
        }
        // Popping returns to the budget route, and the next width starts again from budget().
        router().pop();
        QApplication::processEvents();
    }
}

// Runs without the router fixture: three chips in a flow layout inside a 320 px box. Two chips
// carry the long label and one carries a short label with an avatar.
TEST(LookChips, ALongChipLabelIsCutInsideItsRowWithTheFullTextAsTooltip)
{
    const QString label = longTitle(200);
    QWidget box;
    auto* flow = new platform::ui::FlowLayout(&box, 8, 8);
    auto* pastel = new PastelChip(label, std::nullopt, false, {});
    auto* action = new ActionChip(label);
    auto* shortChip = new ActionChip(QStringLiteral("Café"));
    shortChip->setAvatarText(QStringLiteral("☕"));
    for (QWidget* w : std::initializer_list<QWidget*>{pastel, action, shortChip}) {
        flow->addWidget(w);
    }
    box.resize(320, 200);
    box.show();
    QApplication::processEvents();
    // The long chips must not push the box's minimum width past the space it was given.
    EXPECT_LE(box.minimumSizeHint().width(), 320);
    for (QWidget* chip : std::initializer_list<QWidget*>{pastel, action}) {
        EXPECT_LE(chip->geometry().right(), box.width());
        EXPECT_EQ(chip->toolTip(), label);
    }
    EXPECT_TRUE(pastel->isElided());
    EXPECT_TRUE(action->isElided());
    // A chip that fits is not elided and gets no tooltip. The tooltip appears only when the text
    // is cut.
    EXPECT_FALSE(shortChip->isElided());
    EXPECT_TRUE(shortChip->toolTip().isEmpty());
    // Room enough again: the whole label, no tooltip.
    box.resize(4000, 200);
    QApplication::processEvents();
    EXPECT_FALSE(action->isElided());
    EXPECT_TRUE(action->toolTip().isEmpty());
}

// --- the pages over the marble --------------------------------------------------------------

TEST_F(LookTest, ScrollingPagesLetTheBackgroundShowThrough)
{
    // For every scroll area in a page, neither its content widget nor its viewport may fill its
    // own background, or it would paint over the marble. An ASSERT inside the lambda leaves only
    // the lambda, so the loop goes on to the next page.
    const auto check = [](QWidget* page, const char* what) {
        ASSERT_NE(page, nullptr) << what;
        for (QScrollArea* scroll : page->findChildren<QScrollArea*>()) {
            ASSERT_NE(scroll->widget(), nullptr);
            EXPECT_FALSE(scroll->widget()->autoFillBackground()) << what << " " << scroll->objectName().toStdString();
            EXPECT_FALSE(scroll->viewport()->autoFillBackground()) << what;
        }
    };
    // Every top-level route is checked once.
    for (const char* path : {"/", "/notas", "/calendario/anual", "/calendario/mensual", "/calendario/semanal",
                             "/calendario/diario", "/gastos-hormiga", "/ajustes", "/estudio"}) {
        go(QString::fromLatin1(path));
        check(view->currentPageWidget(), path);
    }
    // Budget tabs are loaded into one tab view, so each of the seven is selected in turn and
    // awaited until pageIndex() matches.
    tapSection(3);
    BudgetScreen* screen = current<BudgetScreen>();
    ASSERT_NE(screen, nullptr);
    for (int tab = 0; tab < 7; ++tab) {
        screen->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(waitUntil([&] { return screen->tabView()->page() && screen->tabView()->pageIndex() == tab; }));
        check(screen, "budget tab");
    }
}

TEST_F(LookTest, TheEndOfEveryBudgetTabIsClearOfTheBrainDumpButton)
{
    BudgetScreen* screen = budget();
    ASSERT_NE(screen, nullptr);
    auto* fab = shell()->findChild<BrainDumpFab*>();
    ASSERT_NE(fab, nullptr);
    // Tab 0 is left out. Tabs 1 to 6 are each scrolled to their end.
    for (int tab = 1; tab < 7; ++tab) {
        SCOPED_TRACE(tab);
        screen->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(waitUntil([&] { return screen->tabView()->page() && screen->tabView()->pageIndex() == tab; }));
        // Tab 2 must first show all eight template rows, or the end of the page would be measured
        // too early.
        if (tab == 2) {  // the fixed template: eight rows and the totals
            auto* fixed = qobject_cast<FixedTab*>(screen->tabView()->page());
            ASSERT_NE(fixed, nullptr);
            ASSERT_TRUE(waitUntil([&] { return fixed->table()->rows().size() == 8; }));
        }
        QApplication::processEvents();
        auto* scroll = screen->tabView()->page()->findChild<QScrollArea*>(QStringLiteral("sheetPageScroll"));
        ASSERT_NE(scroll, nullptr);
        // Rows that came in one list: the page takes its height once its layouts have run, and a
        // layout that changes asks its parent's again, so they run until the height holds.
        for (int round = 0, last = -1; round < 50 && scroll->verticalScrollBar()->maximum() != last; ++round) {
            last = scroll->verticalScrollBar()->maximum();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        // At the very bottom, the last rows and the footer sit where the floating button is.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QApplication::processEvents();
        // The button's rectangle in window coordinates, the same space the cells are mapped into.
        const QRect button(fab->mapTo(window.get(), QPoint(0, 0)), fab->size());
        for (ExcelTable* table : scroll->widget()->findChildren<ExcelTable*>()) {
            QList<ExcelRow*> rows = table->rows();
            // The footer is appended as one more row, and it may be null, which the loop skips.
            rows.append(table->footer());
            for (ExcelRow* row : rows) {
                if (!row) {
                    continue;
                }
                // Only each row's first cell is tested against the button.
                const QRect first(row->cell(0)->mapTo(window.get(), QPoint(0, 0)), row->cell(0)->size());
                EXPECT_FALSE(first.intersects(button));
            }
        }
    }
}

// --- dialogs, menus, rings ------------------------------------------------------------------

TEST_F(LookTest, TheIncomeDialogShowsItsWholeHint)
{
    BudgetScreen* screen = budget();
    ASSERT_NE(screen, nullptr);
    auto* tab = budgetTab<IncomeTab>(screen, 1);
    ASSERT_NE(tab, nullptr);
    // The table's action widget is the add button. The cast guards against it being some other
    // widget.
    auto* add = qobject_cast<QAbstractButton*>(tab->table()->action());
    ASSERT_NE(add, nullptr);
    add->click();
    QLineEdit* field = nullptr;
    // Only a visible field with the income hint counts, which excludes hidden line edits elsewhere
    // in the window. If several match, the last one found wins.
    ASSERT_TRUE(waitUntil([&] {
        for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
            if (e->placeholderText() == QStringLiteral("Sueldo, aguinaldo, venta extra…") && e->isVisible()) {
                field = e;
            }
        }
        return field != nullptr;
    }));
    QApplication::processEvents();
    // The field is at least as wide as the hint's full advance, so the hint is never cut.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->placeholderText()));
    // Escape closes the dialog so it does not stay open after the test.
    QTest::keyClick(field, Qt::Key_Escape);
}

// The colour of the menu's ground a little inside its left edge, half-way down.
QColor menuGround(QMenu* menu)
{
    menu->ensurePolished();
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    return image.pixelColor(6, image.height() / 2 + 1);
}

TEST(LookMenus, TheTextFieldMenuIsTheThemesSurfaceInBothThemes)
{
    for (Brightness b : {Brightness::dark, Brightness::light}) {
        // The theme is applied to the whole application, so the menus below pick it up as they are
        // created.
        AppTheme::apply(qApp, b);
        // A plain field, and one in the theme's filled frame (whose own rules must not reach its menu).
        QLineEdit plain;
        auto* framed = new QLineEdit();
        DecoratedField field(framed, QStringLiteral("Escribe"));
        for (QLineEdit* edit : {&plain, framed}) {
            // createStandardContextMenu hands ownership to the caller, and the unique_ptr deletes
            // the menu at the end of each pass.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            const QColor surface = AppTheme::build(b).colorScheme.surface;
            const QColor ground = menuGround(menu.get());
            // Allows a total channel difference of 12. For example, a ground of (30,30,34) against
            // a surface of (28,28,30) differs by 2 + 2 + 4 = 8 and passes.
            EXPECT_LE(std::abs(ground.red() - surface.red()) + std::abs(ground.green() - surface.green()) +
                          std::abs(ground.blue() - surface.blue()),
                      12)
                << ground.name().toStdString();
            // Its items read on it.
            const QColor text = menu->palette().color(QPalette::WindowText);
            // Lightness runs from 0 to 255, so a gap above 120 keeps dark text off dark menus and
            // light text off light menus.
            EXPECT_GT(std::abs(text.lightness() - surface.lightness()), 120);
        }
    }
}

TEST(LookRing, SmallSlicesPutTheirTitlesBesideTheRingApart)
{
    const auto size = [](const QString& t) { return QSizeF(6.0 * t.size(), 13); };
    const QRectF area(0, 0, 400, ResumenRingChart::kHeight);
    const QPointF centre = area.center();
    const struct {
        std::vector<double> values;
    } cases[] = {{{960, 30, 10}}, {{900, 40, 30, 20, 10}}, {{500, 500}}, {{1, 1, 1, 1, 996}}};
    for (const auto& c : cases) {
        std::vector<ResumenPieSlice> slices;
        double total = 0;
        for (double v : c.values) {
            total += v;
        }
        for (double v : c.values) {
            // Each title is the slice's share rounded to a whole percent.
            slices.push_back({v, AppColors::lavender, QString::number(std::lround(v / total * 100)) + QStringLiteral("%")});
        }
        const auto places = ResumenRingChart::titlePlaces(slices, centre, area, size);
        ASSERT_EQ(places.size(), slices.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Every title box stays inside the chart area, and no two boxes overlap, checked pair
            // by pair.
            EXPECT_TRUE(area.contains(places[i].box));
            for (std::size_t j = i + 1; j < places.size(); ++j) {
                EXPECT_FALSE(places[i].box.intersects(places[j].box)) << i << " " << j;
            }
        }
        // The biggest slice keeps its title on its band.
        EXPECT_FALSE(places[std::size_t(std::max_element(c.values.begin(), c.values.end()) - c.values.begin())].leader);
    }
}

// --- emoji ----------------------------------------------------------------------------------

// The faces a text is drawn with, run by run, and the glyphs of each run.
struct Runs {
    QStringList faces;
    QList<int> glyphs;
    // Adds the glyph counts of every run drawn with the given face. Faces are stored in lower
    // case, so the name passed in must be lower case too.
    int glyphsOf(const QString& face) const
    {
        int n = 0;
        for (int i = 0; i < faces.size(); ++i) {
            n += faces[i] == face ? glyphs[i] : 0;
        }
        return n;
    }
};

// No line width is set, so the whole text lands on the one line created. Each glyph run then
// yields its lowercased font family and its number of glyphs.
Runs runsOf(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Runs r;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        r.faces.append(run.rawFont().familyName().toLower());
        r.glyphs.append(int(run.glyphIndexes().size()));
    }
    return r;
}

// How far the most colourful pixel of a drawn text is from grey (0 for grey or black text).
int colourOf(const QFont& font, const QString& text)
{
    // Black text on white gives only greys, even at antialiased edges, so any pixel with a spread
    // between channels must come from a colour glyph. Pure red scores 255 and any grey scores 0.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, text);
    p.end();
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            most = std::max(most, std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}));
        }
    }
    return most;
}

TEST(LookEmoji, EveryEmojiDrawsInColourAsOneGlyphInEveryTextStyle)
{
    const QString emojiFace = platform::ui::FontLoader::colourEmojiFamily().toLower();
    // An empty family means no colour emoji font was found, and the rest would be meaningless.
    ASSERT_FALSE(emojiFace.isEmpty()) << "no colour emoji face installed";
    const QString lotus = QStringLiteral("🧘");
    const QString woman = QStringLiteral("🧘‍♀️");
    for (const TextStyle& style : {AppTypography::bodyMedium(Brightness::light), AppTypography::labelLarge(Brightness::light),
                                   AppTypography::headline(Brightness::light),
                                   AppTypography::scriptDisplay(Brightness::light, 28)}) {
        SCOPED_TRACE(style.family.toStdString());
        // Every style is checked at 24 px, so the thresholds compare like with like.
        const QFont font = style.withSize(24).font();
        // A cup without its presentation selector: from the emoji face, in colour.
        const Runs cup = runsOf(font, QStringLiteral("☕"));
        // The whole cup must be a single run from the emoji face, with no run from the style's own
        // face.
        EXPECT_EQ(cup.faces, QStringList{emojiFace});
        EXPECT_GT(colourOf(font, QStringLiteral("☕")), 60);
        // A joined sequence: one glyph of the emoji face, as wide as its first emoji alone.
        EXPECT_EQ(runsOf(font, woman).glyphsOf(emojiFace), 1);
        const QFontMetricsF fm(font);
        EXPECT_NEAR(fm.horizontalAdvance(woman), fm.horizontalAdvance(lotus), 0.5);
        EXPECT_GT(colourOf(font, woman), 60);
        // Letters keep the style's own face.
        const Runs letters = runsOf(font, QStringLiteral("Café"));
        // Plain letters form a single run, and that run must not come from the emoji face.
        ASSERT_EQ(letters.faces.size(), 1);
        EXPECT_NE(letters.faces.front(), emojiFace);
    }
}

}  // namespace
}  // namespace plenora::test
