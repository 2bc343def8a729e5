#pragma once

#include "features/budget/excel_row.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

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
// focus; rows left out are deleted. Budget tabs do not call it directly: BudgetRowSet keys the
// rows by entry id and calls it on every new month list.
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
    const QList<ExcelRow*>& rows() const { return rows_; }
    // The data row with that key, if the table holds one.
    ExcelRow* row(const QString& key) const;

    QScrollArea* scroller() const;
    QWidget* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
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
    QList<ExcelRow*> rows_;
    int styledFor_ = -1;
};

}  // namespace plenora
