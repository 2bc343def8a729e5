/*
 * Draws one day of the week view: a painted badge with the day number and letter, the day name,
 * the event lines and a compact self-care tracker, all inside a tappable glass card. The
 * constructor builds every widget once from the card's index, which picks the pastel and the day
 * name, and routes the tracker's morning and evening toggles into the one onSkincare callback as
 * true or false. present() is called again for each date and its data; it rebuilds the event
 * labels only when the lines differ from those shown, and pushes the wellness values into the
 * tracker on every call.
 */
#include "features/calendar/weekly_day_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "core/utils/calendar_utils.h"
#include "features/calendar/calendar_words.h"
#include "platform/ui/brightness.h"
#include "platform/ui/text_line.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/self_care_tracker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace plenora {

WeekDayBadge::WeekDayBadge(QColor color, QWidget* parent) : QWidget(parent), color_(color)
{
    setFixedSize(56, 56);
    // Mouse events pass through the badge to the widgets beneath, so it does not swallow a tap
    // meant for the card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WeekDayBadge::setDay(int day, const QString& letter, bool today)
{
    // present() calls this on every refresh, so the repaint is skipped when nothing the badge
    // draws has changed.
    if (day == day_ && letter == letter_ && today == today_) {
        return;
    }
    day_ = day;
    letter_ = letter;
    today_ = today;
    update();
}

void WeekDayBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel on each side so the 2-pixel today ring, centred on the rectangle's edge,
    // is not clipped by the widget bounds.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(today_ ? QPen(AppColors::lavender, 2) : Qt::NoPen);
    p.setBrush(AppColors::withAlpha(color_, 0.6));
    p.drawRoundedRect(box, 14, 14);
    // Ink on the pastel in both themes.
    const platform::ui::TextStyle number = AppTypography::titleLarge(Brightness::light).withColor(AppColors::ink);
    const platform::ui::TextStyle letter =
        AppTypography::labelMedium(Brightness::light).withColor(AppColors::ink).withSize(11);
    // The number fills the band from y 8 to 34 and the letter the band from y 33 to 49 of the
    // 56-pixel square.
    platform::ui::paintTextLine(p, QRectF(0, 8, width(), 26), QString::number(day_), number, Qt::AlignHCenter);
    platform::ui::paintTextLine(p, QRectF(0, 33, width(), 16), letter_, letter, Qt::AlignHCenter);
}

WeeklyDayCard::WeeklyDayCard(int index, Callbacks callbacks, QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    badge_ = new WeekDayBadge(CalendarWords::pastel(index), content);
    row->addWidget(badge_, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout();
    text->setSpacing(4);
    name_ = new ThemedLabel(CalendarWords::dayName(index), [](Brightness b) { return AppTypography::titleMedium(b); },
                            content);
    text->addWidget(name_);
    linesBox_ = new QWidget(content);
    linesLayout_ = new QVBoxLayout(linesBox_);
    linesLayout_->setContentsMargins(0, 0, 0, 0);
    linesLayout_->setSpacing(2);
    text->addWidget(linesBox_);
    SelfCareTracker::Callbacks care;
    // The tracker's new checked value is dropped: the card reports only which routine was tapped,
    // true for morning, and toggleSkincare decides the new value from what the card shows.
    care.onMorningChanged = [cb = callbacks.onSkincare](bool) { cb(true); };
    care.onEveningChanged = [cb = callbacks.onSkincare](bool) { cb(false); };
    care.onGlassesChanged = callbacks.onGlasses;
    care_ = new SelfCareTracker(false, false, 0, care, true, content);
    text->addSpacing(4);
    text->addWidget(care_, 0, Qt::AlignLeft);
    row->addLayout(text, 1);

    GlassCardOptions options;
    options.onTap = callbacks.onOpen;
    card_ = new GlassCard(content, options, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);
}

void WeeklyDayCard::present(const QDate& date, bool today, const QStringList& eventLines, const DailyWellness& wellness)
{
    date_ = date;
    badge_->setDay(date.day(), CalendarWords::dayLetter(CalendarUtils::weekdayIndex(date)), today);
    // An empty event list becomes the single kNoEvents line, so every card shows at least one
    // line.
    const QStringList lines = eventLines.isEmpty() ? QStringList{kNoEvents} : eventLines;
    // Comparing with the lines last shown avoids destroying and recreating the labels when only
    // the wellness or the date changed.
    if (lines != lines_) {
        lines_ = lines;
        // takeAt(0) repeated until empty removes every item; both the label and its layout item
        // are deleted, since taking the item out leaves it unowned.
        while (QLayoutItem* item = linesLayout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // Captured by value into each label's style function, so the muted small style marks only
        // the invitation line.
        const bool empty = eventLines.isEmpty();
        for (const QString& line : lines_) {
            auto* label = new ThemedLabel(line, [empty](Brightness b) {
                return empty ? AppTypography::bodySmall(b).withColor(AppTypography::mutedText(b))
                             : AppTypography::bodyMedium(b);
            }, linesBox_);
            label->setWordWrap(true);
            linesLayout_->addWidget(label);
        }
    }
    // Set on every call, because the wellness can change while the event lines stay equal.
    care_->setValues(wellness.skincareAm(), wellness.skincarePm(), wellness.hydrationGlasses());
}

}  // namespace plenora
