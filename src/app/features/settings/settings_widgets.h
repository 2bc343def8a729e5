#pragma once

#include "features/settings/reminder_preferences.h"
#include "platform/ui/value_transition.h"

#include <QAbstractButton>
#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace plenora {

class GlassCard;
class ThemedLabel;

namespace platform::ui {
class IconButton;
}

// The time of a reminder as the settings page writes it: hour and minute with two digits each,
// joined by ":" (07:05).
QString formatTime(QTime t);

// An on/off switch: a rounded track with a round thumb, lavender when on. A tap flips the shown
// value and reports the new one through toggled(); setOn changes the shown value silently.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(bool on = false, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

    QSize sizeHint() const override { return {52, 32}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    platform::ui::ValueTransition thumb_;
};

// One row of a settings card: a leading icon, a title over an optional subtitle, and trailing
// views at its end.
class SettingsListTile : public QWidget {
    Q_OBJECT
public:
    SettingsListTile(const QString& icon, const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setIcon(const QString& icon);
    QString iconName() const { return icon_; }
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* subtitleLabel() const { return subtitle_; }
    void addTrailing(QWidget* view);
    // With a handler the whole row answers clicks.
    void setOnTap(std::function<void()> onTap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString icon_;
    QWidget* iconView_;
    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    QHBoxLayout* row_;
    std::function<void()> onTap_;
};

// One reminder of the settings page: a card with the icon, the title, the time as subtitle, a
// clock button ("Cambiar hora") and the switch.
class ReminderTile : public QWidget {
    Q_OBJECT
public:
    ReminderTile(const QString& title, const QString& icon, std::function<void(bool)> onSwitch,
                 std::function<void()> onTime, QWidget* parent = nullptr);

    void present(QTime time, bool enabled);

    SettingsListTile* tile() const { return tile_; }
    platform::ui::IconButton* clockButton() const { return clock_; }
    SettingsSwitch* toggle() const { return switch_; }

private:
    SettingsListTile* tile_;
    platform::ui::IconButton* clock_;
    SettingsSwitch* switch_;
};

}  // namespace plenora
