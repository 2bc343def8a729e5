/*
 * Checks the sheet-like widgets on their own. ExcelRow splits a fixed grid width among columns by
 * flex, and ExcelTable stripes, reorders, deletes and stacks the rows it is handed. The tests also
 * cover how the grid scrolls sideways in a narrow table, the colours and text styles ExcelCell
 * picks for each brightness and how it insets content, and which changes the text field and
 * checkbox report to their callbacks. Two helpers build a four-column data row and an income-like
 * table whose header and TOTAL footer use the same flexes, 2, 4, 3 and 1, which add up to 10.
 */
#include "features/budget/excel_editors.h"
#include "features/budget/excel_table.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_button.h"
#include "support/await.h"

#include <QCheckBox>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace plenora {
namespace {

// The key is also the first cell's text, so a row can be looked up with table->row(key) and named
// in failure messages.
ExcelRow* dataRow(const QString& key)
{
    auto* row = new ExcelRow({ExcelCell::text(key, 2), ExcelCell::text(QStringLiteral("x"), 4),
                              ExcelCell::text(QStringLiteral("1.00"), 3, false, ExcelAlign::right), ExcelCell::empty(1)});
    row->setKey(key);
    return row;
}

// The footer cells repeat the header's flexes so every column lines up from header through data
// rows to footer.
ExcelTable* incomeLikeTable(QWidget* parent)
{
    auto* table = new ExcelTable(QStringLiteral("1. Ingresos (entradas de dinero)"),
                                 ExcelRow::header({{QStringLiteral("Fecha"), 2},
                                                   {QStringLiteral("Concepto"), 4},
                                                   {QStringLiteral("Monto"), 3, ExcelAlign::right},
                                                   {QString(), 1}}),
                                 parent);
    table->setFooter(new ExcelRow({ExcelCell::empty(2, true), ExcelCell::text(QStringLiteral("TOTAL"), 4, true),
                                   ExcelCell::text(QStringLiteral("$0.00"), 3, true, ExcelAlign::right),
                                   ExcelCell::empty(1)}));
    return table;
}

TEST(ExcelRow, ColumnsShareTheWidthByFlexAndMeetExactly)
{
    // 920 shared over 10 flex units is 92 per unit: 2 gives 184, 4 gives 368, 3 gives 276 and 1
    // gives 92, and each column starts where the previous one ends.
    const QList<QPair<int, int>> cols = ExcelRow::columns({2, 4, 3, 1}, 920);
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[0], qMakePair(0, 184));
    EXPECT_EQ(cols[1], qMakePair(184, 368));
    EXPECT_EQ(cols[2], qMakePair(552, 276));
    EXPECT_EQ(cols[3], qMakePair(828, 92));
    // Uneven shares still tile the row without gaps.
    const QList<QPair<int, int>> odd = ExcelRow::columns({3, 2, 2, 2, 1}, 917);
    int edge = 0;
    for (const auto& c : odd) {
        EXPECT_EQ(c.first, edge);
        edge += c.second;
    }
    EXPECT_EQ(edge, 917);
}

TEST(ExcelTable, StripesOddDataRowsOnlyAndKeepsRowsItIsGivenAgain)
{
    QWidget window;
    window.resize(1000, 700);
    ExcelTable* table = incomeLikeTable(&window);
    table->resize(1000, 600);
    QList<ExcelRow*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.append(dataRow(QStringLiteral("r%1").arg(i)));
    }
    table->setRows(rows);
    window.show();
    QList<bool> striped;
    for (ExcelRow* r : table->rows()) {
        striped.append(r->isStriped());
    }
    // Only data rows at odd positions are striped; header and footer never are.
    EXPECT_EQ(striped, QList<bool>({false, true, false, true, false}));
    EXPECT_FALSE(table->header()->isStriped());
    EXPECT_FALSE(table->footer()->isStriped());

    // The stripe is painted: odd rows differ from even ones, and agree among themselves.
    const QImage image = window.grab().toImage();
    auto at = [&](int row) {
        const QWidget* r = table->rows()[row];
        return image.pixelColor(r->mapTo(&window, QPoint(r->width() / 2 + 3, 3)));
    };
    EXPECT_NE(at(1), at(0));
    EXPECT_EQ(at(1), at(3));
    EXPECT_EQ(at(0), at(2));

    // A new order moves the same row widgets and restripes; a row left out is deleted.
    QPointer<ExcelRow> dropped = rows[2];
    // The new list moves the existing widgets; r2 is left out, so the table deletes it and the
    // QPointer becomes null.
    table->setRows({rows[4], rows[0], rows[1], rows[3]});
    EXPECT_TRUE(dropped.isNull());
    EXPECT_EQ(table->row(QStringLiteral("r4")), rows[4]);
    // r0 moved to position 1 and gains a stripe; r1 moved to position 2 and loses its own.
    EXPECT_TRUE(table->rows()[1]->isStriped());  // r0, now second
    EXPECT_FALSE(rows[1]->isStriped());
    // Positions may not be final at once, so the test waits until the first row sits directly
    // under the header.
    ASSERT_TRUE(test::waitUntil([&] { return rows[4]->y() == table->header()->height(); }));
    EXPECT_GT(rows[0]->y(), rows[4]->y());

    // A new row in the middle; every row then lies right under the one before it, the footer
    // under the last.
    ExcelRow* fresh = dataRow(QStringLiteral("new"));
    table->setRows({rows[4], rows[0], fresh, rows[1], rows[3]});
    ASSERT_TRUE(test::waitUntil([&] { return fresh->isVisible() && fresh->y() > rows[0]->y(); }));
    // Starting at the header's bottom, each row must begin at the running y and be 920 wide; the
    // footer follows the last row and the grid ends at the footer's bottom.
    int y = table->header()->height();
    for (ExcelRow* r : table->rows()) {
        EXPECT_EQ(r->y(), y) << r->key().toStdString();
        EXPECT_EQ(r->width(), 920);
        y += r->height();
    }
    EXPECT_EQ(table->footer()->y(), y);
    EXPECT_EQ(table->grid()->height(), y + table->footer()->height());
}

TEST(ExcelTable, GridIsExactly920WideAndScrollsSidewaysUnderTheTitleLine)
{
    QWidget window;
    window.resize(500, 600);
    ExcelTable* table = incomeLikeTable(&window);
    auto* add = ExcelTable::makeAddButton(QStringLiteral("Añadir ingreso"));
    table->setAction(add);
    table->setGeometry(0, 0, 500, 400);
    window.show();
    // The table is 500 wide but the grid stays 920, so a horizontal scroll bar must appear.
    ASSERT_TRUE(test::waitUntil([&] { return table->scroller()->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(table->grid()->width(), 920);
    EXPECT_GT(table->scroller()->horizontalScrollBar()->maximum(), 0);
    // The add button stays in view at the end of the title line, whatever the scroll.
    table->scroller()->horizontalScrollBar()->setValue(table->scroller()->horizontalScrollBar()->maximum());
    EXPECT_TRUE(add->isVisible());
    // The button's right edge, mapped into the table, stays within 500 even at full scroll.
    EXPECT_LE(add->mapTo(table, QPoint(add->width(), 0)).x(), 500);
    EXPECT_EQ(add->toolTip(), QStringLiteral("Añadir ingreso"));
    // A header cell spans its share of 920.
    EXPECT_EQ(table->header()->cell(1)->width(), 368);

    // Wide enough: no scroll bar, and the scroller is as tall as header + footer (no data rows).
    table->setGeometry(0, 0, 960, 400);
    window.resize(1000, 600);
    ASSERT_TRUE(test::waitUntil([&] { return !table->scroller()->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(table->scroller()->height(), table->header()->height() + table->footer()->height());
    EXPECT_TRUE(table->rows().isEmpty());
}

TEST(ExcelCell, HeaderShadeAndTextStylesFollowTheBrightness)
{
    // Alpha values round a fraction of 255: 0.55 × 255 = 140.25 gives 140, 0.35 gives 89 and 0.25
    // gives 64.
    EXPECT_EQ(ExcelCell::headerFill(Brightness::light).alpha(), 140);  // 0.55
    EXPECT_EQ(ExcelCell::headerFill(Brightness::dark).alpha(), 89);    // 0.35
    EXPECT_EQ(ExcelCell::headerFill(Brightness::dark).rgb(), AppColors::lavender.rgb());
    EXPECT_EQ(ExcelCell::borderColor().rgb(), AppColors::inkMuted.rgb());
    EXPECT_EQ(ExcelCell::borderColor().alpha(), 64);  // 0.25
    EXPECT_EQ(ExcelCell::textStyle(Brightness::light, true).weight, 700);
    EXPECT_EQ(ExcelCell::textStyle(Brightness::light, true).size, AppTypography::labelLarge(Brightness::light).size);
    EXPECT_EQ(ExcelCell::textStyle(Brightness::light, false).weight, 500);
    EXPECT_EQ(ExcelCell::textStyle(Brightness::light, false).size, AppTypography::bodySmall(Brightness::light).size);
    // The third argument set to true also gives weight 700, as bold text does.
    EXPECT_EQ(ExcelCell::textStyle(Brightness::light, false, true).weight, 700);

    // Content is inset 8/10 and a right-aligned fixed-size content sits at the right.
    QWidget host;
    auto* button = new platform::ui::IconButton(QStringLiteral("add"));
    button->setFixedSize(40, 40);
    ExcelCell cell(button, 1, false, ExcelAlign::right, &host);
    cell.setGeometry(0, 0, 100, 60);
    host.show();
    // In a 100 × 60 cell the 40 × 40 button sits at x = 100 − 8 − 40 = 52, with 10 above it.
    EXPECT_EQ(button->geometry(), QRect(52, 10, 40, 40));
    ExcelCell* text = ExcelCell::text(QStringLiteral("TOTAL"), 1, true, ExcelAlign::right);
    text->setParent(&host);
    text->setGeometry(0, 0, 120, 40);
    text->show();
    // activate() lays the label out now so its geometry can be read without running the event
    // loop; 104 is 120 minus 8 on each side.
    text->layout()->activate();
    EXPECT_EQ(text->label()->geometry().left(), 8);
    EXPECT_EQ(text->label()->geometry().width(), 104);
    EXPECT_TRUE(text->label()->alignment() & Qt::AlignRight);
}

TEST(ExcelEditors, TextFieldReportsUserChangesOnlyAndCheckboxReportsClicks)
{
    QWidget host;
    QStringList seen;
    ExcelTextField* field = excelTextField([&seen](const QString& t) { seen << t; }, QStringLiteral("12.00"),
                                           ExcelAlign::right, true);
    field->setParent(&host);
    host.show();
    EXPECT_EQ(field->text(), QStringLiteral("12.00"));
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    EXPECT_TRUE(field->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    EXPECT_FALSE(field->hasFrame());
    // A setText call from code does not reach the callback; only user edits do.
    field->setText(QStringLiteral("99"));  // not the user: not reported
    EXPECT_TRUE(seen.isEmpty());
    field->end(false);
    QTest::keyClicks(field, QStringLiteral(",5"));
    // Each keystroke reports the whole text after it, so two keys give two reports.
    EXPECT_EQ(seen, QStringList({QStringLiteral("99,"), QStringLiteral("99,5")}));

    QList<bool> clicks;
    ExcelCheckbox* box = excelCheckbox([&clicks](bool v) { clicks << v; }, false);
    box->setParent(&host);
    box->show();
    box->checkBox()->click();
    // setValue changes only what is shown and reports nothing; the callback saw only the click's
    // true.
    box->setValue(false);  // shown value only
    EXPECT_EQ(clicks, QList<bool>({true}));
    EXPECT_FALSE(box->value());
}

}  // namespace
}  // namespace plenora
