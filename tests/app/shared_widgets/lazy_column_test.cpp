// The lazy column: rows made near the view only, the rows not made held at their height.
#include "shared/widgets/lazy_column.h"
#include "shared/widgets/scroll_column.h"
#include "support/await.h"
#include "support/settle.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace plenora;
using plenora::test::waitUntil;

namespace {

constexpr int kRowHeight = 40;
constexpr int kSpacing = 10;
constexpr int kPitch = kRowHeight + kSpacing;

// A page of the program's kind, 400 x 300, with a heading above a lazy column of rows 40 high.
struct Page {
    std::unique_ptr<QScrollArea> scroll;
    LazyColumn* column;
    std::vector<bool> lateRows;  // per row made, in order: whether it was made late

    explicit Page(int rows)
    {
        const ScrollColumn sc = makeScrollColumn(QMargins(0, 0, 0, 0), 0);
        scroll.reset(sc.scroll);
        auto* heading = new QWidget();
        heading->setFixedHeight(100);
        sc.column->addWidget(heading);
        column = new LazyColumn(kSpacing);
        sc.column->addWidget(column);
        sc.column->addStretch(1);
        setRows(rows);
        scroll->resize(400, 300);
        scroll->show();
    }

    void setRows(int rows)
    {
        lateRows.clear();
        column->setRows(rows, [this](int, bool late) {
            lateRows.push_back(late);
            auto* row = new QWidget();
            row->setFixedHeight(kRowHeight);
            return row;
        });
    }

    int made() const { return int(column->madeRows().size()); }
    QScrollBar* bar() const { return scroll->verticalScrollBar(); }
    // Waits until the column has made what the view needs and the layout has settled.
    void settle() { test::settle(); }
};

int heightOfAll(int rows) { return rows * kRowHeight + (rows - 1) * kSpacing; }

}  // namespace

TEST(LazyColumn, MakesOnlyTheRowsNearTheViewAndIsAsTallAsWithEveryRow)
{
    Page page(200);
    page.settle();
    // The first rows at once; then down to a screen below the 300-pixel view (the column
    // starts 100 pixels down the page).
    EXPECT_GE(page.made(), (2 * 300 - 100) / kPitch);
    EXPECT_LT(page.made(), 30);
    ASSERT_TRUE(waitUntil([&] { return page.column->height() == heightOfAll(200); }));
    const int maximum = page.bar()->maximum();
    EXPECT_EQ(maximum, 100 + heightOfAll(200) - 300);

    // With every row made, the page scrolls exactly as far.
    page.column->makeThrough(199);
    page.settle();
    EXPECT_EQ(page.made(), 200);
    EXPECT_EQ(page.column->height(), heightOfAll(200));
    EXPECT_EQ(page.bar()->maximum(), maximum);
}

TEST(LazyColumn, ScrollingMakesTheRowsItBringsNearAsLateRows)
{
    Page page(200);
    page.settle();
    const int first = page.made();
    for (int i = 0; i < first; ++i) {
        EXPECT_FALSE(page.lateRows[size_t(i)]) << i;
    }

    page.bar()->setValue(3000);
    page.settle();
    // Every row down to a screen below the view: rows are made in order, none skipped.
    const int needed = (3000 + 2 * 300 - 100 + kPitch - 1) / kPitch;
    EXPECT_GE(page.made(), needed);
    EXPECT_LT(page.made(), needed + 3);
    EXPECT_TRUE(page.lateRows.back());
    EXPECT_EQ(page.column->madeRows()[size_t(needed - 1)]->y(), (needed - 1) * kPitch);
    EXPECT_EQ(page.column->height(), heightOfAll(200));
}

TEST(LazyColumn, NewRowsReplaceTheRowsMadeBefore)
{
    Page page(200);
    page.settle();
    std::vector<QPointer<QWidget>> before(page.column->madeRows().begin(), page.column->madeRows().end());

    page.setRows(3);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& row : before) {
            if (row) {
                return false;
            }
        }
        return true;
    }));
    page.settle();
    EXPECT_EQ(page.made(), 3);
    EXPECT_EQ(page.column->height(), heightOfAll(3));
    EXPECT_EQ(page.bar()->maximum(), 0);

    page.setRows(0);
    page.settle();
    EXPECT_EQ(page.made(), 0);
    EXPECT_EQ(page.column->count(), 0);
}

// A page closed while its column is shown: the scroll area, as it is destroyed, still hides its
// viewport and the viewport tells the column (a sanitizer build reports any call the column
// makes through the scroll area then); the column's viewport filter is let go with it.
TEST(LazyColumn, APageClosedWithItsColumnShownLeavesNothingBehind)
{
    for (const int rows : {0, 3, 200}) {
        SCOPED_TRACE(rows);
        Page page(rows);
        page.settle();
        QPointer<LazyColumn> column = page.column;
        QPointer<QWidget> viewport = page.scroll->viewport();
        page.scroll->resize(400, 500);  // a queued fill waits as the page goes
        page.scroll.reset();
        EXPECT_TRUE(column.isNull());
        EXPECT_TRUE(viewport.isNull());
        page.settle();
    }
}
