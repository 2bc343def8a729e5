#pragma once

#include "data/app_database.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGridLayout;

namespace plenora::platform::ui {
class IconButton;
}

namespace plenora {

class GlassCard;
class ThemedLabel;

// Text cut to at most two lines, the last one ending in an ellipsis when the text is longer.
class TwoLineText : public QWidget {
    Q_OBJECT
public:
    explicit TwoLineText(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    // A hint rather than an entry: painted in the muted text colour.
    void setMuted(bool muted);
    bool isMuted() const { return muted_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList lines(int width) const;
    QString text_;
    bool muted_ = false;
};

// One cell of the plan: the meal type, under it the entry's text or "Toca para planificar", and
// a clear button when there is an entry. A tap anywhere else edits the cell.
class MealPlanCell : public QWidget {
    Q_OBJECT
public:
    MealPlanCell(int dayIndex, QString mealType, QWidget* parent = nullptr);

    int dayIndex() const { return day_; }
    const QString& mealType() const { return mealType_; }
    const std::optional<MealPlan>& entry() const { return entry_; }
    QString shownText() const;
    platform::ui::IconButton* clearButton() const { return clear_; }

    void setEntry(std::optional<MealPlan> entry);

signals:
    void tapped(int dayIndex, const QString& mealType);
    void clearRequested(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int day_;
    QString mealType_;
    std::optional<MealPlan> entry_;
    TwoLineText* text_;
    platform::ui::IconButton* clear_;
    bool pressed_ = false;
    bool hovered_ = false;
};

// The week: seven day cards, Monday first, each with one cell per meal type, in as many columns
// as the width allows.
class MealPlanGrid : public QWidget {
    Q_OBJECT
public:
    explicit MealPlanGrid(const QStringList& mealTypes, QWidget* parent = nullptr);

    void setRows(const std::vector<MealPlan>& rows);
    MealPlanCell* cell(int dayIndex, const QString& mealType) const;
    const QList<MealPlanCell*>& cells() const { return cells_; }
    int columns() const { return columns_; }

    static constexpr int kCardMinWidth = 240;

signals:
    void cellTapped(int dayIndex, const QString& mealType);
    void clearRequested(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);

    QStringList mealTypes_;
    QList<GlassCard*> cards_;
    QList<MealPlanCell*> cells_;
    QGridLayout* layout_;
    int columns_ = 0;
};

}  // namespace plenora
