#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace plenora {

class HabitCheckCell;
class ThemedLabel;

// The day letters, Monday (0) to Sunday (6).
inline const std::array<QString, 7> kDayLetters = {
    QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("J"),
    QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};

// One habit's week on a glass panel: its title above seven day cells spread across the width.
// Day i is ticked when the values hold an entry i that is true (a shorter list leaves the last
// days unticked). A tap on day i reports (i, new value).
class HabitWeekRow : public QWidget {
    Q_OBJECT
public:
    HabitWeekRow(const QString& title, QList<bool> values, std::function<void(int, bool)> onToggle, QColor color,
                 QWidget* parent = nullptr);

    void setValues(QList<bool> values);
    HabitCheckCell* cell(int day) const { return cells_.value(day); }
    ThemedLabel* titleLabel() const { return title_; }

    // Whether day i counts as ticked in a list of values.
    static bool tickedAt(const QList<bool>& values, int day) { return day >= 0 && day < values.size() && values[day]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* title_;
    QList<HabitCheckCell*> cells_;
    std::function<void(int, bool)> onToggle_;
};

}  // namespace plenora
