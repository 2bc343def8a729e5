#pragma once

#include "data/repositories/daily_wellness.h"

#include <QColor>
#include <QDate>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace plenora {

class GlassCard;
class SelfCareTracker;
class ThemedLabel;

// The square badge of a week card: the day number over the day letter on the card's colour at
// 0.6, with a lavender ring of width 2 on today's date.
class WeekDayBadge : public QWidget {
    Q_OBJECT
public:
    WeekDayBadge(QColor color, QWidget* parent = nullptr);
    void setDay(int day, const QString& letter, bool today);
    bool isToday() const { return today_; }
    int day() const { return day_; }
    QString letter() const { return letter_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int day_ = 1;
    QString letter_;
    bool today_ = false;
};

// One day of the week view: the badge, the day name, one line per event (or the invitation to
// plan) and the compact self-care row. A tap on the card outside the row's buttons opens the day.
class WeeklyDayCard : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void(bool morning)> onSkincare;
        std::function<void(int glasses)> onGlasses;
    };

    static inline const QString kNoEvents = QStringLiteral("Sin eventos · toca para planificar");

    WeeklyDayCard(int index, Callbacks callbacks, QWidget* parent = nullptr);

    void present(const QDate& date, bool today, const QStringList& eventLines, const DailyWellness& wellness);

    QDate date() const { return date_; }
    GlassCard* card() const { return card_; }
    WeekDayBadge* badge() const { return badge_; }
    ThemedLabel* nameLabel() const { return name_; }
    QStringList lines() const { return lines_; }
    SelfCareTracker* selfCare() const { return care_; }

private:
    QDate date_;
    GlassCard* card_;
    WeekDayBadge* badge_;
    ThemedLabel* name_;
    QWidget* linesBox_;
    QVBoxLayout* linesLayout_;
    QStringList lines_;
    SelfCareTracker* care_;
};

}  // namespace plenora
