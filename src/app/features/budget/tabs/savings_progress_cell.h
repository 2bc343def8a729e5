#pragma once

#include "features/budget/tabs/savings_progress.h"

#include <QWidget>

namespace plenora {

class ThemedLabel;

// The progress of a savings goal in its sheet cell: a thin mint bar filled to the fraction and,
// under it, the percentage and the saved total in a small font.
class SavingsProgressCell : public QWidget {
    Q_OBJECT
public:
    explicit SavingsProgressCell(const SavingsProgress& progress, QWidget* parent = nullptr);

    void setProgress(const SavingsProgress& progress);
    const SavingsProgress& progress() const { return progress_; }
    QString text() const;

    static constexpr int kBarHeight = 6;

private:
    class Bar;

    SavingsProgress progress_;
    Bar* bar_;
    ThemedLabel* label_;
};

}  // namespace plenora
