#pragma once

#include "platform/state/provider.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

namespace plenora {

class GlassCard;
class IconSquare;
class ScriptHeading;
class ThemedLabel;
struct GoogleCalendarSyncState;

namespace platform::ui {
class AspectGridLayout;
class IconButton;
}

// A shortcut of the home page: a page to open with its label, subtitle, icon and colour.
struct Shortcut {
    QString label;
    QString subtitle;
    QString icon;  // Material Symbols name
    QColor color;
    QString route;
};

// The ten shortcuts, in their order.
const std::array<Shortcut, 10>& dashboardShortcuts();

// One shortcut tile: the icon in ink on a soft square of its colour, the label and the
// subtitle (at most two lines) at the bottom. Tile 0 is drawn larger. A tap pushes its route.
class BentoTile : public QWidget {
    Q_OBJECT
public:
    BentoTile(const Shortcut& shortcut, int index, std::function<void()> onTap, QWidget* parent = nullptr);

    const Shortcut& shortcut() const { return shortcut_; }
    int index() const { return index_; }
    double iconSize() const { return index_ == 0 ? 32 : 26; }
    double labelSize() const { return index_ == 0 ? 20 : 16; }
    GlassCard* card() const { return card_; }
    ThemedLabel* labelView() const { return label_; }
    ThemedLabel* subtitleView() const { return subtitle_; }

private:
    Shortcut shortcut_;
    int index_;
    GlassCard* card_;
    ThemedLabel* label_;
    ThemedLabel* subtitle_;
};

// A small on/off switch: a pill with a sliding knob, lavender when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The home page: the heading, the Google Calendar card, the self-care panels and the weekly
// chart, the ten shortcut tiles and the timeless-mode switch. It keeps nothing of its own.
class DashboardScreen : public QWidget {
    Q_OBJECT

public:
    explicit DashboardScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~DashboardScreen() override;

    // The Google card's line under its title.
    static QString googleSubtitle(const GoogleCalendarSyncState& state);
    // "Ciclo <n> activo — los meses no tienen año fijo." or "Modo calendario normal con año visible."
    static QString timelessText(bool timeless, int cycle);
    // Three columns above 700 of width, else two.
    static int columnsFor(int width);

    // The Google card's tap: sign in, and only when that gives an account and the page still
    // stands, connect and sync.
    QCoro::Task<void> connectGoogle();

    ScriptHeading* heading() const { return heading_; }
    GlassCard* googleCard() const { return googleCard_; }
    ThemedLabel* googleTitle() const { return googleTitle_; }
    ThemedLabel* googleSubtitleView() const { return googleSubtitle_; }
    QString googleIcon() const { return googleIcon_; }
    QWidget* googleSpinner() const { return spinner_; }
    platform::ui::IconButton* openCalendarButton() const { return openCalendar_; }
    // Empty until the window's first frame when the page is made at start-up.
    const QList<BentoTile*>& tiles() const { return tiles_; }
    QWidget* tilesBox() const { return tilesBox_; }
    ThemedLabel* timelessTextView() const { return timelessText_; }
    ToggleSwitch* timelessSwitch() const { return switch_; }

private:
    void buildTiles(platform::ui::AspectGridLayout* grid);
    void refreshGoogle();
    void refreshTimeless();

    platform::ProviderContainer& container_;
    ScriptHeading* heading_ = nullptr;
    GlassCard* googleCard_ = nullptr;
    IconSquare* googleIconTile_ = nullptr;
    QString googleIcon_;
    ThemedLabel* googleTitle_ = nullptr;
    ThemedLabel* googleSubtitle_ = nullptr;
    QWidget* spinner_ = nullptr;
    platform::ui::IconButton* openCalendar_ = nullptr;
    QWidget* tilesBox_ = nullptr;
    QList<BentoTile*> tiles_;
    ThemedLabel* timelessText_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
};

}  // namespace plenora
