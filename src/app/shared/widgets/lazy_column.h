#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace plenora {

// A column of rows, one under the other with a spacing, inside a page's vertical scroll area,
// whose rows are made only as they come near the part of the page in view: the first ones at
// once, the next ones when scrolling (or a taller window) brings the bottom of the rows made
// within a screen of the view. A row once made stays until the rows are set anew. The rows not
// made yet are held by an empty space as tall as they will be when every row is as tall as the
// first one, so the page scrolls as far as with every row made.
class LazyColumn : public QWidget {
    Q_OBJECT

public:
    // Makes the row at `index`. `late` tells a row made after the column was first laid out on
    // screen with its rows (one that scrolling brings near), from one made with the list.
    using MakeRow = std::function<QWidget*(int index, bool late)>;

    explicit LazyColumn(int spacing, QWidget* parent = nullptr);

    // Drops the rows made (each hidden and deleted later) and sets `count` rows, made by
    // `make` (which returns a new widget without parent) in order, from index 0.
    void setRows(int count, MakeRow make);

    int count() const { return count_; }
    // The rows made so far, in order (the first of them, at least, right after setRows).
    const std::vector<QWidget*>& madeRows() const { return made_; }
    // Makes the rows up to `index` now (to show or reach a row further down).
    void makeThrough(int index);

    // How many rows are made at once by setRows, before the column knows where it lies.
    static constexpr int kFirstRows = 12;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void makeNext(int upTo);
    void fill();
    void scheduleFill();
    void resizeRest();
    int rowPitch() const;
    void followScrollArea();

    QVBoxLayout* layout_;
    QSpacerItem* rest_;
    int spacing_;
    int count_ = 0;
    MakeRow make_;
    std::vector<QWidget*> made_;
    // Guarded: a scroll area (or its viewport) may go before the column is told. While the
    // scroll area is being destroyed its viewport still sends the column events; the filter then
    // compares the viewport kept here and calls nothing of the scroll area.
    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> viewport_;
    bool fillQueued_ = false;
    bool late_ = false;
};

}  // namespace plenora
