/*
 * Builds the card for one recipe suggestion and its two dialogs: a day picker that adds the recipe
 * to the plan, and a bottom sheet with the full recipe. The card's chip runs pickDay through a
 * SingleFlight, and pickDay hands the chosen day index and the card's meal type to onAddToPlan. A
 * tap, or Return, Enter or Space, opens showDetail, and any failure from it is logged under
 * "comidas". The file also holds the Spanish day-name lists used by the plan grid and the picker,
 * all ordered Monday first.
 */
#include "features/meals/meal_suggestion_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/async/log_failure.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/brightness.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/single_flight.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/cached_network_image.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

// One day of the day picker: a row across the dialog, tinted while hovered or focused. Return
// and Enter choose it like a click; the arrow keys move between the days.
class DayOption : public QPushButton {
public:
    // Expanding width and a fixed 40 px height make each option a full-width row of the picker.
    DayOption(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        setObjectName(QStringLiteral("mealDayOption"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(AppTypography::bodyLarge(platform::ui::brightnessOf(this)).font());
        // The hint is the text's width plus 48 px of padding, at the fixed 40 px height.
        return {fm.horizontalAdvance(text()) + 48, 40};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Brightness b = platform::ui::brightnessOf(this);
        // A press outranks focus, which outranks hover, giving alpha 0.35, 0.28 or 0.16; otherwise
        // there is no fill.
        const double alpha = isDown() ? 0.35 : hasFocus() ? 0.28 : underMouse() ? 0.16 : 0.0;
        if (alpha > 0) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            p.fillPath(path, AppColors::withAlpha(AppColors::lavender, alpha));
        }
        const TextStyle style = AppTypography::bodyLarge(b);
        p.setFont(style.font());
        p.setPen(style.color);
        // The text is drawn by hand rather than by the button style, left-aligned 24 px in.
        p.drawText(QRectF(rect()).adjusted(24, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

    // Space is left to QPushButton, which also clicks; Down and Up move focus to the next or
    // previous widget in the focus chain.
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        case Qt::Key_Down:
            focusNextChild();
            return;
        case Qt::Key_Up:
            focusPreviousChild();
            return;
        default:
            QPushButton::keyPressEvent(event);
        }
    }
};

}  // namespace

// The keyboard's focus on a card: a lavender ring over the card's edge.
class MealSuggestionCard::FocusRing : public QWidget {
public:
    // Ignores the mouse so it never blocks taps on the card beneath it.
    explicit FocusRing(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::lavender, 2));
        p.setBrush(Qt::NoBrush);
        // Inset by 1 px so the 2 px pen stays inside the widget; the radius of 16 matches the
        // card's border radius.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
    }
};

// Built once on first call, with index 0 as Monday; the grid's day indexes and the picker's chosen
// index both count in this order.
const QStringList& mealDayNames()
{
    static const QStringList names{QStringLiteral("Lunes"),  QStringLiteral("Martes"), QStringLiteral("Miércoles"),
                                   QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    return names;
}

const QStringList& mealDayLetters()
{
    // "X" marks Miércoles so that it differs from the "M" of Martes.
    static const QStringList letters{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("J"),
                                     QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};
    return letters;
}

const QStringList& mealDayShortNames()
{
    static const QStringList names{QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mié"),
                                   QStringLiteral("Jue"), QStringLiteral("Vie"), QStringLiteral("Sáb"),
                                   QStringLiteral("Dom")};
    return names;
}

MealSuggestionCard::MealSuggestionCard(MealSuggestion suggestion, AddToPlan onAddToPlan,
                                       std::optional<QString> mealType, std::shared_ptr<NetworkImageCache> images,
                                       QWidget* parent)
    : QWidget(parent), suggestion_(std::move(suggestion)), onAddToPlan_(std::move(onAddToPlan)),
      mealType_(std::move(mealType)), images_(std::move(images))
{
    setObjectName(QStringLiteral("MealSuggestionCard"));
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The photo appears only with both an address and an image cache; otherwise the text takes the
    // whole row.
    if (suggestion_.thumbnailUrl && images_) {
        photo_ = new CachedNetworkImage(images_, *suggestion_.thumbnailUrl, CachedNetworkImage::Fit::cover, 12, row);
        photo_->setFixedSize(72, 72);
        layout->addWidget(photo_, 0, Qt::AlignVCenter);
    }
    auto* text = new QVBoxLayout();
    text->setSpacing(4);
    text->addStretch(1);
    name_ = new ThemedLabel(suggestion_.shownName(), &AppTypography::titleMedium, row);
    name_->setWordWrap(true);
    text->addWidget(name_);
    QStringList parts;
    // Category and area are shown only when present and not empty, joined by " · ", e.g. "Postre ·
    // Italiana"; with neither, no label widget is created.
    if (const auto c = suggestion_.shownCategory(); c && !c->isEmpty()) {
        parts << *c;
    }
    if (const auto a = suggestion_.shownArea(); a && !a->isEmpty()) {
        parts << *a;
    }
    if (!parts.isEmpty()) {
        labels_ = new ThemedLabel(parts.join(QStringLiteral(" · ")), &AppTypography::bodySmall, row);
        labels_->setWordWrap(true);
        text->addWidget(labels_);
    }
    text->addStretch(1);
    layout->addLayout(text, 1);
    // The chip reads "+" followed by the meal type, e.g. "+Desayuno".
    chip_ = new ActionChip(QStringLiteral("+") + cardMealType(), QString(), row);
    // One add at a time: the chip is off from the press until the day is picked and stored.
    adding_ = new platform::ui::SingleFlight(this);
    adding_->bind(chip_, [this] { return pickDay(); });
    layout->addWidget(chip_, 0, Qt::AlignVCenter);

    // A tap on the card opens the detail; showDetail's task goes to logFailure, so a failure is
    // logged instead of thrown.
    auto* card = new GlassCard(row, {.padding = QMarginsF(12, 12, 12, 12),
                                     .onTap = [this] { platform::logFailure(showDetail(), QStringLiteral("comidas")); },
                                     .borderRadius = 16,
                                     .shadow = true,
                                     .blur = false});
    // Reached with Tab: Return, Enter or Space opens the detail; the ring shows the focus.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(suggestion_.shownName());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // The ring is the last child added, so it lies over the card; it is shown only while the card
    // has focus.
    ring_ = new FocusRing(this);
    ring_->hide();
}

void MealSuggestionCard::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        platform::logFailure(showDetail(), QStringLiteral("comidas"));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MealSuggestionCard::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Each time focus arrives, the ring is sized to the whole widget and raised above the card.
    ring_->setGeometry(rect());
    ring_->raise();
    ring_->show();
}

void MealSuggestionCard::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    ring_->hide();
}

void MealSuggestionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the ring's size in step with the card's, even while the ring is hidden.
    ring_->setGeometry(rect());
}

// Takes the meal type given to the constructor, else the suggestion's own, else "Almuerzo".
QString MealSuggestionCard::cardMealType() const
{
    if (mealType_) {
        return *mealType_;
    }
    if (suggestion_.mealType) {
        return *suggestion_.mealType;
    }
    return QStringLiteral("Almuerzo");
}

QCoro::Task<void> MealSuggestionCard::pickDay()
{
    // The token is taken before the dialog is awaited, so after the dialog ends the code can tell
    // whether the card still exists.
    const platform::LifetimeGuard::Token alive = guard_.token();
    const QString mealType = cardMealType();
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("mealDayPicker"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QStringList& days = mealDayShortNames();
    for (int i = 0; i < days.size(); ++i) {
        auto* option = new DayOption(days[i], content);
        // Each option closes the dialog with its day index (0 = Lun) as the result; the option
        // itself is the connection's context.
        connect(option, &QPushButton::clicked, option, [option, i] {
            if (auto* overlay = platform::ui::ModalOverlay::of(option)) {
                overlay->finish(QVariant(i));
            }
        });
        column->addWidget(option);
    }
    const platform::ui::ModalResult chosen =
        co_await platform::ui::Dialog::show(this, QStringLiteral("Añadir a ") + mealType, content, {});
    // Nothing is added if the card was destroyed while the dialog was open or the dialog ended
    // without a result.
    if (!alive || !chosen) {
        co_return;
    }
    // With no callback, the chosen day is dropped.
    if (onAddToPlan_) {
        co_await onAddToPlan_(chosen->toInt(), mealType);
    }
}

// Starts the same add as the chip does, through the same SingleFlight, and returns what its run
// returns.
bool MealSuggestionCard::startAdd()
{
    return adding_->run([this] { return pickDay(); });
}

QCoro::Task<void> MealSuggestionCard::showDetail()
{
    // The sheet's own surface shows through the list.
    const ScrollColumn list = makeScrollColumn(QMargins(20, 4, 20, 20), 8);
    QScrollArea* scroll = list.scroll;
    scroll->setObjectName(QStringLiteral("mealDetail"));
    QVBoxLayout* column = list.column;
    // The sheet lists the name, the photo (when there are both an address and a cache), the
    // ingredient lines and any non-empty instructions. A light record therefore shows only its
    // name, its photo and an empty "Ingredientes" section.
    auto* title = new ThemedLabel(suggestion_.shownName(), &AppTypography::headline);
    title->setObjectName(QStringLiteral("mealDetailName"));
    title->setWordWrap(true);
    column->addWidget(title);
    if (suggestion_.thumbnailUrl && images_) {
        auto* photo = new CachedNetworkImage(images_, *suggestion_.thumbnailUrl, CachedNetworkImage::Fit::width, 16);
        photo->setObjectName(QStringLiteral("mealDetailPhoto"));
        column->addWidget(photo);
    }
    column->addSpacing(8);
    column->addWidget(new ThemedLabel(QStringLiteral("Ingredientes"), &AppTypography::titleMedium));
    for (const QString& line : suggestion_.ingredients) {
        auto* item = new ThemedLabel(QStringLiteral("· ") + line, &AppTypography::bodyMedium);
        item->setObjectName(QStringLiteral("mealDetailIngredient"));
        item->setWordWrap(true);
        column->addWidget(item);
    }
    if (suggestion_.instructions && !suggestion_.instructions->isEmpty()) {
        column->addSpacing(8);
        column->addWidget(new ThemedLabel(QStringLiteral("Preparación"), &AppTypography::titleMedium));
        auto* steps = new ThemedLabel(*suggestion_.instructions, &AppTypography::bodyMedium);
        steps->setObjectName(QStringLiteral("mealDetailInstructions"));
        steps->setWordWrap(true);
        // The instructions can be selected with the mouse, for copying.
        steps->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(steps);
    }
    column->addStretch(1);
    // Opens the sheet at 0.6 of its range, with 0.25 and 0.9 as its minimum and maximum.
    co_await platform::ui::BottomSheet::show(this, scroll, {.initial = 0.6, .min = 0.25, .max = 0.9});
}

}  // namespace plenora
