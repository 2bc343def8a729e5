#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;

namespace plenora {

// The card "Gastos hormiga": one chip per preset small expense, then "Otro". Every chip runs
// the same action (the preset is not passed on).
class QuickAntExpenseChip : public QWidget {
    Q_OBJECT
public:
    struct Preset {
        const char* emoji;
        const char* label;
    };
    static constexpr std::array<Preset, 4> kPresets{{
        {"☕", "Café"},
        {"🍫", "Antojo"},
        {"🚕", "Transporte"},
        {"🛍️", "Compra rápida"},
    }};

    explicit QuickAntExpenseChip(std::function<void()> onTap, QWidget* parent = nullptr);

    // The five chips in their order, "Otro" last.
    const std::vector<QAbstractButton*>& chips() const { return chips_; }

private:
    std::function<void()> onTap_;
    std::vector<QAbstractButton*> chips_;
};

}  // namespace plenora
