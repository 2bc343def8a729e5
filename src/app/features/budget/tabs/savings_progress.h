#pragma once

#include "data/app_database.h"

#include <QString>

namespace plenora {

// How far a savings goal has come: the saved total over the goal target, limited to 0..1 (0
// while the goal is empty or not above 0), and its text "25% · $250.00".
struct SavingsProgress {
    double fraction = 0;
    QString text;

    static SavingsProgress of(const BudgetEntry& entry);
};

}  // namespace plenora
