/*
 * Builds the "Comienza por ti" page: a spinner sits in a stack until the day's prompts provider
 * settles, then showPrompts builds the scrolling body once, with the quote card, the focus chips,
 * one card per prompt holding an answer field, the save button and the calendar card. The four
 * answer fields are made hidden in the constructor, so a stored reflection can be copied into them
 * before the body exists. focus_, saved_ and the fields feed hasUnsavedWork for the close prompt,
 * and save writes them through the repository while the button shows it is busy.
 */
#include "features/onboarding/onboarding_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "data/repositories/onboarding_repository.h"
#include "features/goals/journal_widgets.h"
#include "features/onboarding/journal_prompts_service.h"
#include "platform/async/log_failure.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/discard_changes.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace plenora {

namespace {

// The save button: a check icon, or a small turning arc in its place while a save runs.
class SaveReflectionButton : public QPushButton {
public:
    // The spin animation runs from 0 to 360 degrees every 900 ms, and a loop count of -1 makes it
    // repeat without end; each value change repaints, so paintEvent draws the arc at the new
    // angle. The closing setBusy(false) sets the first text and the check icon.
    explicit SaveReflectionButton(QWidget* parent = nullptr) : QPushButton(parent)
    {
        setProperty("kind", QStringLiteral("filled"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setIconSize(QSize(18, 18));
        spin_.setStartValue(0.0);
        spin_.setEndValue(360.0);
        spin_.setDuration(900);
        spin_.setLoopCount(-1);
        connect(&spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        setBusy(false);
    }

    // Disabling the button while busy keeps a second click from starting another save; the blank
    // icon keeps the 18 px icon slot, so the text does not shift when the arc takes the check's
    // place.
    void setBusy(bool busy)
    {
        busy_ = busy;
        setEnabled(!busy);
        setText(busy ? QStringLiteral("Guardando…") : QStringLiteral("Guardar reflexión"));
        // While busy the icon's room stays, and the arc is painted there.
        setIcon(busy ? blankIcon() : platform::ui::IconLoader::icon(QStringLiteral("check"), AppColors::ink, 18));
        if (busy) {
            spin_.start();
        } else {
            spin_.stop();
        }
        update();
    }
    bool isBusy() const { return busy_; }

protected:
    // The arc is placed where the button centres its content: icon width, an assumed 4 px gap,
    // then the text. For example, a 300 px wide button with 100 px of text gives contentWidth 18 +
    // 4 + 100 = 122 and x = 89, so a 14×14 arc at x 91, centred vertically. Qt angles are in
    // sixteenths of a degree; the negated start makes it turn clockwise, drawing 270 of the 360
    // degrees.
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        if (!busy_) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics fm(font());
        const int textWidth = fm.horizontalAdvance(text());
        const int contentWidth = iconSize().width() + 4 + textWidth;
        const double x = (width() - contentWidth) / 2.0;
        const QRectF arc(x + 2, (height() - 14) / 2.0, 14, 14);
        p.setPen(QPen(AppColors::withAlpha(AppColors::ink, 0.6), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(arc, int(-spin_.currentValue().toDouble() * 16), 270 * 16);
    }

private:
    static QIcon blankIcon()
    {
        QPixmap blank(18, 18);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }
    QVariantAnimation spin_;
    bool busy_ = false;
};

// Keeps an answer field at one to three lines of text.
void fitToThreeLines(QPlainTextEdit* edit)
{
    // The document height is clamped to 1..3 and used as a line count, so a five-line answer stays
    // three lines tall and scrolls. For example, with lineSpacing 20, a margin of 4 and two lines
    // the height is 40 + 8 + 4 = 52.
    const QFontMetrics fm(edit->font());
    const int lines = std::clamp(int(edit->document()->size().height()), 1, 3);
    edit->setFixedHeight(fm.lineSpacing() * lines + 2 * int(edit->document()->documentMargin()) + 4);
}

}  // namespace

// Built on the first call and kept; the order is the chip order, and "Intención" matches the
// default focus_ and the baseline that hasUnsavedWork uses when nothing is stored.
const std::array<FocusChoice, 4>& focusChoices()
{
    static const std::array<FocusChoice, 4> choices = {{
        {QStringLiteral("Intención"), AppColors::lavender},
        {QStringLiteral("Gratitud"), AppColors::blush},
        {QStringLiteral("Energía"), AppColors::mint},
        {QStringLiteral("Descanso"), AppColors::peach},
    }};
    return choices;
}

QStringList OnboardingScreen::fallbackPrompts()
{
    // These are shown when the prompts provider ends in an error, without a quote.
    const auto& all = JournalPromptsService::prompts();
    return {all[0], all[1], all[2], all[3]};
}

OnboardingScreen::OnboardingScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("OnboardingScreen"));

    // The fields exist before any content and stay hidden until buildContent shows them, so
    // applyReflection can fill them while the page is still loading. Tab moves focus instead of
    // inserting a tab, and the first fit gives an empty field its one-line height.
    for (size_t i = 0; i < answers_.size(); ++i) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QStringLiteral("reflectionAnswer%1").arg(i));
        edit->setFrameShape(QFrame::NoFrame);
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
        edit->viewport()->setAutoFillBackground(false);
        edit->hide();
        connect(edit, &QPlainTextEdit::textChanged, edit, [edit] { fitToThreeLines(edit); });
        fitToThreeLines(edit);
        answers_[i] = edit;
    }

    // The spinner is the stack's first page and is shown until buildContent adds the scroll page
    // and makes it current.
    stack_ = new QStackedWidget();
    spinner_ = new ProgressSpinner();
    spinner_->setObjectName(QStringLiteral("reflectionSpinner"));
    stack_->addWidget(spinner_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack_);

    // Answers or a focus not saved yet are asked about when the window closes.
    watchUnsavedWork(this, [this] { return hasUnsavedWork(); });

    // The day's prompts: once they are there (or have failed), the page body is built once.
    container_.listen(
        dailyJournalPromptsProvider, this, [this](const AsyncValue<DailyJournalPrompts>&) { showPrompts(); }, true);

    // The stored reflection, copied in the first time it has a value.
    container_.listen(
        onboardingReflectionProvider, this,
        [this](const AsyncValue<OnboardingReflection>& value) {
            // Loading and error values are ignored; once one reflection has been copied, later
            // values, such as the reload after save invalidates the provider, leave the fields
            // alone.
            if (value.hasValue() && !applied_) {
                applyReflection(value.value());
            }
        },
        true);
}

OnboardingScreen::~OnboardingScreen() = default;

// Stays true until the body is built, which also happens after an error, through the fallback
// prompts.
bool OnboardingScreen::isLoading() const { return !built_; }

// Called on every change of the prompts provider; it returns while that is still loading and after
// the body exists, so the body is built at most once.
void OnboardingScreen::showPrompts()
{
    const AsyncValue<DailyJournalPrompts>& value = container_.read(dailyJournalPromptsProvider);
    if (value.isLoading() || built_) {
        return;
    }
    if (value.hasValue()) {
        buildContent(platform::ui::brightnessOf(this), value.value().prompts, value.value().quote);
    } else {
        buildContent(platform::ui::brightnessOf(this), fallbackPrompts(), std::nullopt);
    }
}

// built_ is set first so a later provider change cannot build a second body.
void OnboardingScreen::buildContent(Brightness, const QStringList& prompts, const std::optional<QString>& quote)
{
    built_ = true;
    // Only up to four prompts are kept because there are four answer fields; a shorter list gives
    // fewer cards.
    shownPrompts_ = prompts.mid(0, 4);
    shownQuote_ = quote;

    const auto [scroll, body, column] = makeScrollColumn(QMargins(20, 20, 20, 96), 16);
    body_ = body;

    column->addWidget(new ScriptHeading(QStringLiteral("Comienza por ti"), QStringLiteral("Preguntas del diario que cambian cada día")));

    if (quote) {
        auto* row = new QWidget();
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new IconGlyph(QStringLiteral("format_quote"), AppColors::lavender, 28), 0, Qt::AlignTop);
        // The quote comes from the quote service, so it is shown as plain text with links and text
        // interaction off.
        quoteLabel_ = new ThemedLabel(*quote, &AppTypography::bodyLarge);
        quoteLabel_->setObjectName(QStringLiteral("reflectionQuote"));
        quoteLabel_->setTextFormat(Qt::PlainText);
        quoteLabel_->setOpenExternalLinks(false);
        quoteLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
        quoteLabel_->setWordWrap(true);
        layout->addWidget(quoteLabel_, 1);
        column->addWidget(new GlassCard(row));
    }

    column->addWidget(new ThemedLabel(QStringLiteral("Enfoque de hoy"), &AppTypography::titleMedium));
    auto* chipBox = new QWidget();
    auto* flow = new platform::ui::FlowLayout(chipBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const FocusChoice& c : focusChoices()) {
        const QString focus = c.focus;
        // Each chip captures its own copy of the focus text; its first selected state comes from
        // focus_, which may already hold an applied reflection's focus.
        auto* chip = new PastelChip(focus, c.color, focus == focus_, [this, focus] { selectFocus(focus); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chipBox);

    QList<QWidget*> cards;
    // Prompt i pairs with answers_[i]; fields past the shown prompts stay hidden, yet save and
    // hasUnsavedWork still read them.
    for (qsizetype i = 0; i < shownPrompts_.size(); ++i) {
        auto* content = new QWidget();
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto* question = new ThemedLabel(shownPrompts_[i], &AppTypography::titleMedium);
        question->setWordWrap(true);
        layout->addWidget(question);
        QPlainTextEdit* edit = answers_[size_t(i)];
        edit->show();
        layout->addWidget(new DecoratedField(edit, QStringLiteral("Escribe con calma…")));
        auto* card = new GlassCard(content);
        column->addWidget(card);
        cards.append(card);
    }
    platform::ui::staggerFadeIn(cards, std::chrono::milliseconds(80));

    auto* saveButton = new SaveReflectionButton();
    saveButton->setObjectName(QStringLiteral("reflectionSave"));
    // A failed save is passed to logFailure under "reflection"; save itself puts the button back
    // before rethrowing.
    connect(saveButton, &QPushButton::clicked, this, [this] { platform::logFailure(save(), QStringLiteral("reflection")); });
    save_ = saveButton;
    column->addWidget(save_);

    auto* calendarRow = new QWidget();
    auto* calendarLayout = new QHBoxLayout(calendarRow);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->setSpacing(12);
    calendarLayout->addWidget(new IconGlyph(QStringLiteral("calendar_month"), AppColors::lavender, 26));
    auto* calendarText = new QVBoxLayout();
    calendarText->setSpacing(2);
    calendarText->addWidget(new ThemedLabel(QStringLiteral("Ir a planificar el mes"), &AppTypography::titleMedium));
    calendarText->addWidget(new ThemedLabel(QStringLiteral("Lleva tu intención al calendario"), &AppTypography::bodySmall));
    calendarLayout->addLayout(calendarText, 1);
    calendarLayout->addWidget(new IconGlyph(QStringLiteral("arrow_forward_ios"), AppColors::inkMuted, 18));
    calendarCard_ = new GlassCard(calendarRow, {.onTap = [this] { goTo(this, QStringLiteral("/calendario/mensual")); }});
    calendarCard_->setObjectName(QStringLiteral("reflectionCalendarCard"));
    calendarCard_->setCursor(Qt::PointingHandCursor);
    column->addWidget(calendarCard_);
    column->addStretch(1);

    stack_->addWidget(scroll);
    stack_->setCurrentWidget(scroll);
    refreshSaveButton();
}

// The applied_ guard makes any call after the first do nothing. Only as many answers as both the
// fields and the reflection have are copied, so a shorter stored list leaves the rest empty.
// Before the body exists chips_ is empty, and buildContent reads focus_ for the chips' first
// state.
void OnboardingScreen::applyReflection(const OnboardingReflection& reflection)
{
    if (applied_) {
        return;
    }
    focus_ = reflection.focus();
    saved_ = reflection;
    for (qsizetype i = 0; i < qsizetype(answers_.size()) && i < reflection.answers().size(); ++i) {
        answers_[size_t(i)]->setPlainText(reflection.answers()[i]);
        answers_[size_t(i)]->moveCursor(QTextCursor::End);
    }
    applied_ = true;
    refreshChips();
}

bool OnboardingScreen::hasUnsavedWork() const
{
    // Nothing can have been edited before the body exists.
    if (!built_) {
        return false;
    }
    // With no stored reflection the baseline is focus "Intención" and empty answers. Both sides
    // are trimmed, as save stores trimmed text: stored "hola" against a field holding "hola  "
    // counts as unchanged.
    if (focus_ != (saved_ ? saved_->focus() : QStringLiteral("Intención"))) {
        return true;
    }
    for (size_t i = 0; i < answers_.size(); ++i) {
        const QString stored = saved_ ? saved_->answers().value(qsizetype(i)) : QString();
        if (answers_[i]->toPlainText().trimmed() != stored.trimmed()) {
            return true;
        }
    }
    return false;
}

void OnboardingScreen::selectFocus(const QString& focus)
{
    focus_ = focus;
    refreshChips();
}

void OnboardingScreen::refreshChips()
{
    for (PastelChip* chip : chips_) {
        chip->setSelected(chip->label() == focus_);
    }
}

void OnboardingScreen::refreshSaveButton()
{
    // save_ is null until buildContent runs, so this does nothing before then; once set it is
    // always a SaveReflectionButton.
    if (auto* b = static_cast<SaveReflectionButton*>(save_)) {
        b->setBusy(saving_);
    }
}

// A click during a running save returns at once. The QPointer tells whether the screen still
// exists after the await; the repository and the container's address are taken beforehand, so the
// invalidation does not go through this.
QCoro::Task<void> OnboardingScreen::save()
{
    if (saving_) {
        co_return;
    }
    QPointer<OnboardingScreen> self(this);
    saving_ = true;
    refreshSaveButton();
    QStringList texts;
    for (QPlainTextEdit* edit : answers_) {
        texts << edit->toPlainText().trimmed();
    }
    const OnboardingReflection reflection(focus_, texts);
    std::shared_ptr<OnboardingRepository> repository = container_.read(onboardingRepositoryProvider);
    platform::ProviderContainer* container = &container_;
    // On failure the button is put back, if the screen still exists, and the exception goes on to
    // the caller.
    try {
        co_await repository->save(reflection);
    } catch (...) {
        if (self) {
            saving_ = false;
            refreshSaveButton();
        }
        throw;
    }
    // The next reader loads the stored reflection again; the fields here stay as they are.
    container->invalidate(onboardingReflectionProvider);
    // Setting saved_ to what was just stored makes hasUnsavedWork false until the next edit.
    if (self) {
        self->saved_ = reflection;
        saving_ = false;
        refreshSaveButton();
        platform::ui::SnackBar::show(self, QStringLiteral("Reflexión guardada"), platform::ui::kSnackBarDuration);
    }
}

}  // namespace plenora
