#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenora {

class GlassCard;
class ThemedLabel;

// One hour of the daily page: the hour as "HH:00", then its slot. An empty slot reads
// "+ Añadir bloque" over a thin rule; a filled one is a card with the row's colour bar and the
// block's title. A press anywhere on the slot reports the hour.
class DailyHourRow : public QWidget {
    Q_OBJECT
public:
    DailyHourRow(int hour, QColor barColor, std::function<void(int)> onTap, QWidget* parent = nullptr);

    int hour() const { return hour_; }
    QColor barColor() const { return barColor_; }
    // Shows the hour's block, or the empty slot for none.
    void setBlock(const std::optional<QString>& title);
    bool isFilled() const { return filled_; }
    QString title() const;

    ThemedLabel* hourLabel() const { return hourLabel_; }
    // The slot the user presses: the card when filled, else the empty slot.
    QWidget* slot() const;

private:
    int hour_;
    QColor barColor_;
    std::function<void(int)> onTap_;
    bool filled_ = false;
    ThemedLabel* hourLabel_;
    QWidget* emptySlot_;
    GlassCard* card_;
    ThemedLabel* titleLabel_;
};

}  // namespace plenora
