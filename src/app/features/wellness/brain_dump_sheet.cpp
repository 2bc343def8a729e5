/*
 * Builds the bottom-sheet brain-dump editor for one month and day fixed at construction. It also
 * defines two local widgets: a fixed-size icon glyph and a text field painted with an 8 % lavender
 * fill. Construction shows the spinner page and launches load(); once the text arrives, the editor
 * page appears and the check button is enabled. The first time the sheet is shown inside a modal
 * overlay, it installs unsaved and leave checks built on hasUnsavedText(). save() writes through
 * the brain-dump store and closes the sheet with a true result. showBrainDumpSheet picks the day
 * from the selected date and awaits the sheet.
 */
#include "features/wellness/brain_dump_sheet.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "shared/widgets/discard_changes.h"
#include "shared/widgets/progress_spinner.h"
#include "features/wellness/brain_dump_store.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plenora {

namespace {

// An icon drawn at a fixed size in a fixed colour.
class IconGlyph : public QWidget {
public:
    IconGlyph(const QString& name, const QColor& color, int size, QWidget* parent = nullptr)
        : QWidget(parent), name_(name), color_(color)
    {
        setFixedSize(size, size);
        // Mouse events pass through the glyph, so a press on it reaches the header beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        platform::ui::IconLoader::paint(p, QRectF(rect()), name_, color_);
    }

private:
    QString name_;
    QColor color_;
};

// The theme's text field with its fill replaced by lavender at 8 %.
class LavenderField : public DecoratedField {
public:
    LavenderField(QWidget* editor, const QString& hint, QWidget* parent = nullptr) : DecoratedField(editor, hint, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const InputDecoration d = decoration();
        const InputBorder border = activeBorder();
        platform::ui::BoxDecoration box;
        box.color = AppColors::withAlpha(AppColors::lavender, 0.08);
        box.borderColor = border.color;
        // Without a border colour the width is zeroed, so only the fill is drawn.
        box.borderWidth = border.color ? border.width : 0;
        // An active-border radius of zero or less falls back to the decoration's own radius. For
        // example, an active radius of 0 with a decoration radius of 8 paints corners of 8.
        box.borderRadius = border.radius > 0 ? border.radius : d.border.radius;
        platform::ui::paintBoxFillAndBorder(p, QRectF(rect()), box);
    }
};

}  // namespace

BrainDumpSheet::BrainDumpSheet(platform::ProviderContainer& container, int month, int day, QWidget* parent)
    : QWidget(parent), container_(container), month_(month), day_(day)
{
    setObjectName(QStringLiteral("BrainDumpSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    header->addWidget(new IconGlyph(QStringLiteral("psychology"), AppColors::lavender, 26));
    header->addWidget(new ThemedLabel(QStringLiteral("Vaciado mental"), &AppTypography::titleLarge), 1);
    save_ = new platform::ui::IconButton(QStringLiteral("check"), QStringLiteral("Guardar"));
    save_->setObjectName(QStringLiteral("brainDumpSheetSave"));
    // One save a click; a click while the text is being written is ignored.
    (new platform::ui::SingleFlight(save_))->bind(save_, [this] { return save(); });
    header->addWidget(save_);
    column->addLayout(header);

    auto* help = new ThemedLabel(QStringLiteral("Anota y suelta — lo organizarás después"), &AppTypography::bodySmall);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addSpacing(12);

    stack_ = new QStackedWidget();
    spinner_ = new ProgressSpinner();
    // The spinner at index 0 and the field at index 1 match the indices setLoading uses.
    stack_->addWidget(spinner_);
    editor_ = new QPlainTextEdit();
    editor_->setObjectName(QStringLiteral("brainDumpSheetEditor"));
    editor_->setTabChangesFocus(true);
    stack_->addWidget(new LavenderField(editor_, QStringLiteral("¿Qué tienes en mente?")));
    column->addWidget(stack_, 1);

    setLoading(true);
    load();
}

void BrainDumpSheet::setLoading(bool loading)
{
    loading_ = loading;
    save_->setEnabled(!loading);
    stack_->setCurrentIndex(loading ? 0 : 1);
}

QCoro::Task<void> BrainDumpSheet::load()
{
    QPointer<BrainDumpSheet> self(this);
    // Month and day are copied to locals before the await, so the read itself never reaches into a
    // sheet that may be destroyed meanwhile.
    const int month = month_;
    const int day = day_;
    std::shared_ptr<DailyPlanRepository> repository = container_.read(dailyPlanRepositoryProvider);
    // A failed read leaves the view on its progress indicator.
    const std::optional<QString> text = co_await loadBrainDump(repository, month, day);
    if (!self || !text) {
        co_return;
    }
    // stored_ is kept untrimmed; hasUnsavedText trims both sides, so "note\n" stored and "note" in
    // the editor count as unchanged.
    stored_ = *text;
    editor_->setPlainText(*text);
    setLoading(false);
    editor_->setFocus();
}

bool BrainDumpSheet::hasUnsavedText() const
{
    // While loading, this reports false, so dismissing a sheet whose text is still being read
    // never asks.
    return !loading_ && editor_->toPlainText().trimmed() != stored_.trimmed();
}

void BrainDumpSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    platform::ui::ModalOverlay* layer = platform::ui::ModalOverlay::of(this);
    // The checks are installed only once. If the sheet is shown before it sits in an overlay, of()
    // gives null and the next show tries again.
    if (guarded_ || !layer) {
        return;
    }
    guarded_ = true;
    // What was typed is asked about before the sheet goes any way but its check.
    layer->setUnsavedCheck([this] { return hasUnsavedText(); });
    layer->setLeaveCheck([this] { return mayLeave(this, hasUnsavedText()); });
}

QCoro::Task<void> BrainDumpSheet::save()
{
    if (loading_) {
        co_return;
    }
    QPointer<BrainDumpSheet> self(this);
    std::shared_ptr<DailyPlanRepository> repository = container_.read(dailyPlanRepositoryProvider);
    // A write that throws ends the coroutine here, so done() is not reached and the sheet stays
    // open with its text.
    co_await saveBrainDump(repository, month_, day_, editor_->toPlainText());
    if (self) {
        // The self check covers a sheet destroyed while the write was pending.
        platform::ui::BottomSheet::done(self, true);
    }
}

QCoro::Task<void> showBrainDumpSheet(QWidget* context, platform::ProviderContainer& container)
{
    // The day comes from the selected date at the moment the sheet opens, and the sheet keeps it
    // even if the selection changes later.
    const DayKey key = brainDumpDayOf(container);
    auto* sheet = new BrainDumpSheet(container, key.month, key.day);
    // The first two extents are both 0.55 of the window's height and the last is 0.9.
    const platform::ui::SheetExtents extents{BrainDumpSheet::kInitialHeight, BrainDumpSheet::kInitialHeight,
                                             BrainDumpSheet::kMaxHeight};
    co_await platform::ui::BottomSheet::show(context, sheet, extents);
}

}  // namespace plenora
