#pragma once

#include "features/budget/excel_cell.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <initializer_list>

namespace plenora {

// One row of a sheet table: its cells side by side, left to right, each as wide as its share of
// the row by flex weight (the same weights give the same column edges in every row), all as
// tall as the tallest. A data row that shows an entry carries that entry's id as its key.
// Striped rows lie on the glass overlay colour of the theme in force.
class ExcelRow : public QWidget {
    Q_OBJECT

public:
    explicit ExcelRow(QList<ExcelCell*> cells = {}, QWidget* parent = nullptr);

    // A header row: one shaded text cell per (label, flex, alignment).
    struct HeaderCell {
        QString label;
        int flex;
        ExcelAlign align = ExcelAlign::left;
    };
    static ExcelRow* header(std::initializer_list<HeaderCell> cells);

    void addCell(ExcelCell* cell);
    const QList<ExcelCell*>& cells() const { return cells_; }
    ExcelCell* cell(int index) const { return cells_.value(index); }

    const QString& key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }

    bool isStriped() const { return striped_; }
    void setStriped(bool striped);

    // The left edge and width of each cell in a row of the given width.
    static QList<QPair<int, int>> columns(const QList<int>& flexes, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<ExcelCell*> cells_;
    QString key_;
    bool striped_ = false;
};

}  // namespace plenora
