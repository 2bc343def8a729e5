/*
 * Provides the rows of the settings page: a painted, animated switch, a list tile with an icon, a
 * title, an optional subtitle and trailing widgets, and a reminder row that combines both inside a
 * card. SettingsSwitch animates a thumb value between 0 and 1 and paints every part from that
 * value. SettingsListTile handles its own taps and hover highlight instead of being a button.
 * ReminderTile puts a clock button and a switch on a list tile and forwards their signals to the
 * callbacks it was given.
 */
#include "features/settings/settings_widgets.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/glass_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace plenora {

QString formatTime(QTime t)
{
    // Pads both fields to two digits: 8:05 becomes "08:05", while 20:30 stays "20:30".
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

// --- SettingsSwitch ----------------------------------------------------------------------------

SettingsSwitch::SettingsSwitch(bool on, QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    thumb_.setDuration(std::chrono::milliseconds(150));
    // The initial position is set directly, so a new switch does not animate.
    thumb_.setValue(on ? 1.0 : 0.0);
    // Each step of the transition triggers a repaint.
    connect(&thumb_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
}

void SettingsSwitch::setOn(bool on)
{
    // A call with the current state returns early, so no animation restarts.
    if (on == isChecked()) {
        return;
    }
    // Blocks toggled, so a change made through setOn never reaches the owner's handlers.
    const QSignalBlocker block(this);
    setChecked(on);
    thumb_.animateTo(on ? 1.0 : 0.0);
}

void SettingsSwitch::nextCheckState()
{
    // QAbstractButton calls this on a click before it emits toggled; the thumb then animates
    // toward the new state.
    QAbstractButton::nextCheckState();
    thumb_.animateTo(isChecked() ? 1.0 : 0.0);
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const double t = thumb_.value();
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const QColor offTrack = isDark(b) ? AppColors::nightField : AppColors::sand;
    const QColor outline = AppTypography::mutedText(b);
    // The outline is drawn only while the thumb is on the off half, t below 0.5.
    p.setPen(t < 0.5 ? QPen(outline, 2) : Qt::NoPen);
    p.setBrush(platform::ui::lerpColor(offTrack, AppColors::lavender, t));
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), track.height() / 2 - 1, track.height() / 2 - 1);
    const double small = track.height() * 0.5;
    const double big = track.height() - 8;
    // The thumb grows from half the track height at off to the track height minus 8 at on; a track
    // 24 high gives diameters of 12 and 16.
    const double d = small + (big - small) * t;
    // The centre travels between points half a track height in from each end, keeping the thumb
    // inside the rounded ends.
    const double left = track.left() + track.height() / 2;
    const double right = track.right() - track.height() / 2;
    const QPointF centre(left + (right - left) * t, track.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(platform::ui::lerpColor(outline, AppColors::ink, t));
    p.drawEllipse(centre, d / 2, d / 2);
    if (hasFocus()) {
        p.setPen(QPen(AppColors::withAlpha(AppColors::lavender, 0.8), 1.5));
        p.setBrush(Qt::NoBrush);
        // The focus ring sits just outside the track, with a radius 2 larger.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 2.75, -0.75, -2.75), track.height() / 2 + 2, track.height() / 2 + 2);
    }
}

// --- SettingsListTile --------------------------------------------------------------------------------

namespace {
class TileIcon : public QWidget {
public:
    explicit TileIcon(const SettingsListTile* tile, QWidget* parent = nullptr) : QWidget(parent), tile_(tile)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Reads the icon name from the tile on every paint, so setIcon only needs to request an
        // update of this view.
        platform::ui::IconLoader::paint(p, QRectF(rect()), tile_->iconName(), AppTypography::mutedText(platform::ui::brightnessOf(this)));
    }

private:
    const SettingsListTile* tile_;
};
}  // namespace

SettingsListTile::SettingsListTile(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), icon_(icon)
{
    setMinimumHeight(56);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 8, 8, 8);
    row_->setSpacing(0);
    iconView_ = new TileIcon(this);
    row_->addWidget(iconView_, 0, Qt::AlignVCenter);
    row_->addSpacing(16);
    auto* texts = new QWidget();
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    title_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::bodyLarge(b); });
    title_->setWordWrap(true);
    column->addWidget(title_);
    subtitle_ = new ThemedLabel(subtitle, [](Brightness b) {
        return AppTypography::bodyMedium(b).withColor(AppTypography::mutedText(b));
    });
    subtitle_->setWordWrap(true);
    // An empty subtitle hides the label, leaving the title alone in the column.
    subtitle_->setVisible(!subtitle.isEmpty());
    column->addWidget(subtitle_);
    row_->addWidget(texts, 1, Qt::AlignVCenter);
}

void SettingsListTile::setIcon(const QString& icon)
{
    if (icon != icon_) {
        icon_ = icon;
        iconView_->update();
    }
}

void SettingsListTile::setTitle(const QString& title) { title_->setText(title); }

void SettingsListTile::setSubtitle(const QString& subtitle)
{
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void SettingsListTile::addTrailing(QWidget* view)
{
    // Each trailing widget gets 8 pixels before it; the order of calls sets their left-to-right
    // order.
    row_->addSpacing(8);
    row_->addWidget(view, 0, Qt::AlignVCenter);
}

void SettingsListTile::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // With WA_Hover the tile repaints when the mouse enters or leaves, which turns the highlight
    // on and off.
    setAttribute(Qt::WA_Hover, bool(onTap_));
}

void SettingsListTile::paintEvent(QPaintEvent*)
{
    // Paints nothing otherwise, leaving the card behind visible.
    if (onTap_ && underMouse()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(AppColors::lavender, 0.18));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
}

void SettingsListTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must land inside the tile; a press dragged out and released outside does not
    // tap.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Calls a copy, so a callback that replaces onTap_ through setOnTap does not destroy the
        // function while it runs.
        const auto tap = onTap_;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SettingsListTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icon's colour follows the palette's brightness, so a palette change repaints it.
    if (event->type() == QEvent::PaletteChange) {
        iconView_->update();
    }
}

// --- ReminderTile ----------------------------------------------------------------------------

ReminderTile::ReminderTile(const QString& title, const QString& icon, std::function<void(bool)> onSwitch,
                           std::function<void()> onTime, QWidget* parent)
    : QWidget(parent)
{
    tile_ = new SettingsListTile(icon, title, QString());
    clock_ = new platform::ui::IconButton(QStringLiteral("schedule"), QStringLiteral("Cambiar hora"));
    clock_->setIconSize(20);
    tile_->addTrailing(clock_);
    switch_ = new SettingsSwitch(false);
    tile_->addTrailing(switch_);
    connect(clock_, &QAbstractButton::clicked, this, [onTime] { onTime(); });
    // present sets the switch through setOn, which emits no toggled, so only a user change calls
    // onSwitch.
    connect(switch_, &QAbstractButton::toggled, this, [onSwitch](bool on) { onSwitch(on); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GlassCard(tile_, {.padding = QMarginsF(0, 0, 0, 0), .borderRadius = 16, .shadow = true}));
}

void ReminderTile::present(QTime time, bool enabled)
{
    // The subtitle shows the time as HH:MM, e.g. "20:30".
    tile_->setSubtitle(formatTime(time));
    switch_->setOn(enabled);
}

}  // namespace plenora
