/*
 * Builds one hour row of the daily page: a fixed-width hour label followed by two slots sharing
 * one layout cell. One slot is the empty invitation; the other is a glass card holding a colour
 * bar and the title, and `setBlock` shows exactly one of the two. Both slots call the same tap
 * lambda, which forwards the row's hour to the callback given at construction. The card's inner
 * content ignores the mouse, so presses reach the card's own tap handling.
 */
#include "features/calendar/daily_hour_row.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/calendar/daily_calendar_screen_state.h"
#include "shared/widgets/glass_card.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace plenora {

namespace {

// The empty slot: its invitation over a thin rule along the bottom; a press reports the hour.
class EmptyBlockSlot : public QWidget {
public:
    EmptyBlockSlot(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        // 44 px is the least height the empty slot keeps, so even a row without a block has a
        // sizeable press target.
        setMinimumHeight(44);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 10, 4, 10);
        row->addWidget(new ThemedLabel(QStringLiteral("+ Añadir bloque"), [](Brightness b) {
            return AppTypography::bodySmall(b).withColor(AppTypography::mutedText(b));
        }));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Brightness b = platform::ui::brightnessOf(this);
        QPainter p(this);
        // A one-pixel rule along the bottom edge, in the muted text colour at 25% opacity.
        p.fillRect(QRectF(0, height() - 1, width(), 1), AppColors::withAlpha(AppTypography::mutedText(b), 0.25));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a left press arms the tap; any other button clears it.
        pressed_ = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A tap needs a left press and a left release inside the slot, so dragging out before
        // releasing cancels it.
        const bool tap = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (tap && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    bool pressed_ = false;
};

// The coloured bar at the start of a filled slot.
class BlockBar : public QWidget {
public:
    BlockBar(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setFixedWidth(4);
        setMinimumHeight(20);
        // The bar passes presses through to the card beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QColor colour_;
};

}  // namespace

DailyHourRow::DailyHourRow(int hour, QColor barColor, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), hour_(hour), barColor_(barColor), onTap_(std::move(onTap))
{
    // The hour is part of the object name, e.g. "dailyHourRow_9", so each row can be found by
    // name.
    setObjectName(QStringLiteral("dailyHourRow_%1").arg(hour));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    hourLabel_ = new ThemedLabel(DailyCalendarScreenState::hourText(hour), [](Brightness b) {
        return AppTypography::labelMedium(b).withColor(AppTypography::mutedText(b));
    }, this);
    // A fixed 48 px width keeps every row's slot starting at the same x.
    hourLabel_->setFixedWidth(48);
    hourLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(hourLabel_);

    // The lambda forwards `hour_` and does nothing when no callback was given.
    const auto tap = [this] {
        if (onTap_) {
            onTap_(hour_);
        }
    };
    emptySlot_ = new EmptyBlockSlot(tap, this);
    // A stretch of 1 lets the slot take all width left after the label.
    row->addWidget(emptySlot_, 1);

    auto* inside = new QWidget();
    // Transparent for mouse events, so a press anywhere on the title or bar counts as pressing the
    // card.
    inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(inside);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new BlockBar(barColor_, inside));
    titleLabel_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b); }, inside);
    titleLabel_->setElideMode(Qt::ElideRight);  // one line in the card; a longer title in full as tooltip
    line->addWidget(titleLabel_, 1);
    GlassCardOptions options;
    options.padding = QMarginsF(12, 10, 12, 10);
    options.borderRadius = 12;
    options.shadow = false;
    options.onTap = tap;
    card_ = new GlassCard(inside, options, this);
    card_->setObjectName(QStringLiteral("dailyBlockCard"));
    row->addWidget(card_, 1);
    // A new row starts as empty until `setBlock` is called with a title.
    card_->hide();
}

void DailyHourRow::setBlock(const std::optional<QString>& title)
{
    // Any present title fills the row, even an empty string; only `nullopt` shows the empty slot.
    filled_ = title.has_value();
    titleLabel_->setText(title.value_or(QString()));
    card_->setVisible(filled_);
    emptySlot_->setVisible(!filled_);
}

// The label keeps its last text, so an unfilled row reports an empty title explicitly.
QString DailyHourRow::title() const { return filled_ ? titleLabel_->text() : QString(); }

// Returns whichever of the two slots is visible.
QWidget* DailyHourRow::slot() const { return filled_ ? static_cast<QWidget*>(card_) : emptySlot_; }

}  // namespace plenora
