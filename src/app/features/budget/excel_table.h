#pragma once

#include "features/budget/excel_row.h"

#include <QList>
#include <QStringList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;
class QLayout;

namespace plenora {

class ThemedLabel;

namespace platform::ui {
class IconButton;
}

// A titled sheet table: the title line (title in title-medium, then the optional action
// button), 8 px below it the grid — the header row, the data rows, the optional footer (totals)
// row — in a box exactly 920 px wide that scrolls sideways in a narrower space while the title
// line stays put. Odd data rows (counting from 0) are striped.
//
// The table keeps the row widgets it is given. setRows() takes the data rows in their new order:
// rows it already holds are moved, not rebuilt, so their editors keep their text, cursor and
// focus; rows left out are deleted.
//
// A long table makes its rows on demand instead: setRowKeys() takes the keys of the data rows in
// order and how to make the row of a key. The table makes the first kFirstRows rows at once and
// after that the rows that come near the page's view (within one view's height above and two
// below) or near the keyboard focus, and keeps every row it made while its key stays; a row not
// yet made holds its place at the height of the rows made. A row made later takes its place in
// the Tab order after the row before it. Budget tabs do not call either directly: BudgetRowSet
// keys the rows by entry id and calls setRowKeys on every new month list.
class ExcelTable : public QWidget {
    Q_OBJECT

public:
    ExcelTable(const QString& title, ExcelRow* header, QWidget* parent = nullptr);
    ~ExcelTable() override;

    static constexpr int kContentWidth = 920;
    static constexpr int kTitleGap = 8;

    // An "add" icon button for the title line (not yet placed; pass it to setAction).
    static platform::ui::IconButton* makeAddButton(const QString& tooltip = {});

    QString title() const;
    ThemedLabel* titleLabel() const { return title_; }
    // The button at the end of the title line; the table takes it over (none removes it).
    void setAction(QWidget* action);
    QWidget* action() const { return action_; }

    ExcelRow* header() const { return header_; }
    ExcelRow* footer() const { return footer_; }
    // The totals row under the data rows; replaces (deletes) the one before.
    void setFooter(ExcelRow* footer);

    void setRows(const QList<ExcelRow*>& rows);
    using RowMaker = std::function<ExcelRow*(const QString& key)>;
    void setRowKeys(const QStringList& keys, RowMaker make);
    // Stops making rows (the maker's owner goes away); the rows made stay.
    void stopMaking() { make_ = {}; }

    // The data rows made so far, in the table's order (with setRows: all of them).
    const QList<ExcelRow*>& rows() const { return rows_; }
    // Every data row, made or not: how many, the key and (when made) the row at an index.
    int rowCount() const { return int(slots_.size()); }
    QString keyAt(int index) const { return slots_.value(index).key; }
    ExcelRow* rowAt(int index) const { return slots_.value(index).row; }
    // The data row with that key, if the table has made one.
    ExcelRow* row(const QString& key) const;

    static constexpr int kFirstRows = 40;

    // Whether the user works in the table now: the keyboard focus is in it or the pointer is
    // over it. A new order of the rows waits meanwhile (see BudgetRowSet).
    bool isInUse() const;

    QScrollArea* scroller() const;
    QWidget* grid() const { return grid_; }

signals:
    // A new order of the rows may take effect now: the user stopped working in the table (the
    // focus left it with the pointer elsewhere, or the pointer left it with the focus
    // elsewhere), or the table was shown again.
    void mayReorder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Slot {
        QString key;
        ExcelRow* row = nullptr;
    };
    void fillView();
    void followView();
    // Emits mayReorder soon, if the table is shown and no longer in use then.
    void reorderSoon();
    void placeInTabOrder(int index);
    int estimatedRowHeight() const;
    void syncRows();
    void relayout();
    void fitGrid();
    void restyle();
    void restripe();

    ThemedLabel* title_;
    QWidget* titleLine_;
    QPointer<QWidget> action_;
    QScrollArea* scroller_;
    QWidget* grid_;
    QLayout* gridLayout_;
    ExcelRow* header_;
    ExcelRow* footer_ = nullptr;
    QList<Slot> slots_;
    QList<ExcelRow*> rows_;
    RowMaker make_;
    QPointer<QWidget> view_;  // the viewport of the page scrolling around the table
    QMetaObject::Connection scrolled_;
    bool filling_ = false;
    int styledFor_ = -1;
};

}  // namespace plenora
