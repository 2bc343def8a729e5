#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace plenora {

// One goal category: its label (stored as the goal's category) and its chip colour.
struct GoalCategory {
    QString label;
    QColor color;
};

// The goal categories, in chip and drop-down order.
const std::array<GoalCategory, 5>& goalCategories();

// The five colours of goal cards and vision-board tiles, in order: blush, lavender, mint, peach,
// butter.
const std::array<QColor, 5>& goalCardColors();

// A hash of a text's UTF-16 code units (h = 31 h + c, 32-bit wrap-around), the same on every run
// and every machine.
qint32 stableTextHash(const QString& text);
// The card colour of a text: entry |h| mod 5 of goalCardColors().
int goalColorIndex(const QString& text);
QColor goalCardColor(const QString& text);

}  // namespace plenora
