#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QRectF>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>

namespace plenora {

// What the month grid shows: offset empty cells, then one cell per day with its event bars.
struct MonthGridModel {
    struct Cell {
        int day = 0;  // 0: an empty cell before day 1
        int bars = 0;  // at most 2
        QColor barColor;
        bool today = false;
        bool selected = false;
        bool operator==(const Cell&) const = default;
    };

    static constexpr int kMaxBars = 2;

    // eventsPerDay[d] is the number of events of day d (1..31). `todayDay` is the day that is
    // today in this month of this year, or 0.
    static QList<Cell> cells(int year, int month0, int selectedDay, int todayDay,
                             const std::array<int, 32>& eventsPerDay);
};

// The month's days, seven columns from Monday with a spacing of 8, square cells, no trailing
// cells. Painted as one view: each day cell is a glass card with its number and up to two
// event bars; the selected day has a lavender border of 2 and a soft shadow, today a mint one.
// A tap or a long press on a day cell reports the day. Cells fade in one after another the
// first time the grid is shown.
class MonthDayGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kSpacing = 8;
    static constexpr int kLongPressMs = 500;

    MonthDayGrid(std::function<void(int)> onTap, std::function<void(int)> onLongPress, QWidget* parent = nullptr);

    void setCells(QList<MonthGridModel::Cell> cells);
    const QList<MonthGridModel::Cell>& cells() const { return cells_; }
    // Where cell k lies for a width.
    static QRectF cellRect(int k, double width);
    // The day at a point, or 0.
    int dayAt(const QPointF& point) const;
    QRectF rectOfDay(int day) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {7 * 24 + 6 * kSpacing, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double cellOpacity(int day) const;

    std::function<void(int)> onTap_;
    std::function<void(int)> onLongPress_;
    QList<MonthGridModel::Cell> cells_;
    QTimer longPress_;
    int pressedDay_ = 0;
    bool longPressed_ = false;
    QVariantAnimation fade_;
    bool faded_ = false;
};

}  // namespace plenora
