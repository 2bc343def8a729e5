/*
 * Builds the full-page brain-dump editor. It is a stacked view with a spinner page and a content
 * page, a save action in the scaffold's app bar, and a button to the dotted canvas route. The
 * constructor starts in the loading state and launches load(), which fills the editor and switches
 * to the content page. save() writes the text for the day selected at click time and records it as
 * stored. stored_ holds the trimmed text last read or saved, and the scaffold's unsaved-work check
 * compares the trimmed editor text against it.
 */
#include "features/wellness/brain_dump_screen.h"

#include "core/providers/router_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/wellness/brain_dump_store.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plenora {

BrainDumpScreen::BrainDumpScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("BrainDumpScreen"));

    save_ = new platform::ui::IconButton(QStringLiteral("save"), QStringLiteral("Guardar"));
    save_->setObjectName(QStringLiteral("brainDumpSave"));
    // One save a click; a click while the text is being written is ignored.
    (new platform::ui::SingleFlight(save_))->bind(save_, [this] { return save(); });

    stack_ = new QStackedWidget();
    spinner_ = new ProgressSpinner();
    // The spinner is added first so that it is index 0 and the content is index 1, the indices
    // setLoading switches between.
    stack_->addWidget(spinner_);

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* help = new ThemedLabel(QStringLiteral("Suelta aquí lo que recuerdes — sin organizar"), &AppTypography::bodyMedium);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addSpacing(12);

    editor_ = new QPlainTextEdit();
    editor_->setObjectName(QStringLiteral("brainDumpEditor"));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setTabChangesFocus(true);
    editor_->setPlaceholderText(QStringLiteral("Comprar regalo…\nHacer trámite…\nLlamar a…"));
    editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    editor_->viewport()->setAutoFillBackground(false);
    column->addWidget(new GlassCard(editor_), 1);
    column->addSpacing(12);

    canvas_ = new QPushButton(QStringLiteral("Abrir hoja punteada completa"));
    canvas_->setObjectName(QStringLiteral("brainDumpCanvas"));
    canvas_->setProperty("kind", QStringLiteral("filled"));
    canvas_->setCursor(Qt::PointingHandCursor);
    canvas_->setIcon(platform::ui::IconLoader::icon(QStringLiteral("grid_on"), AppColors::ink, 18));
    canvas_->setIconSize(QSize(18, 18));
    canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The router is read from the container at each click rather than kept.
    connect(canvas_, &QPushButton::clicked, this,
            [this] { container_.read(routerProvider)->push(QStringLiteral("/canvas/dots")); });
    column->addWidget(canvas_);
    stack_->addWidget(content);

    scaffold_ = new SubPageScaffold(QStringLiteral("Vaciado mental"), stack_, QStringLiteral("/"), {.actions = {save_}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    // A way out with text not saved asks first.
    scaffold_->setUnsavedWork([this] { return !loading_ && editor_->toPlainText().trimmed() != stored_; });
    // Loading is set before load() starts, so the save button is disabled and the spinner is shown
    // for the whole read. While loading_ is true, the unsaved check reports nothing, so leaving
    // mid-read does not prompt.
    setLoading(true);
    load();
}

void BrainDumpScreen::setLoading(bool loading)
{
    loading_ = loading;
    save_->setEnabled(!loading);
    stack_->setCurrentIndex(loading ? 0 : 1);
}

QCoro::Task<void> BrainDumpScreen::load()
{
    // The page may be destroyed during the await; self then turns null and the coroutine stops
    // without touching members. The day key is taken before the await, so the read is for the day
    // selected when it began.
    QPointer<BrainDumpScreen> self(this);
    const DayKey key = brainDumpDayOf(container_);
    std::shared_ptr<DailyPlanRepository> repository = container_.read(dailyPlanRepositoryProvider);
    // A failed read leaves the view on its progress indicator.
    const std::optional<QString> text = co_await loadBrainDump(repository, key.month, key.day);
    if (!self || !text) {
        co_return;
    }
    // stored_ is trimmed while the editor gets the raw text. A stored "idea\n" therefore shows as
    // "idea\n" and still compares equal after trimming, so it is not flagged as unsaved.
    stored_ = text->trimmed();
    editor_->setPlainText(*text);
    setLoading(false);
    editor_->setFocus();
}

QCoro::Task<void> BrainDumpScreen::save()
{
    if (loading_) {
        co_return;
    }
    QPointer<BrainDumpScreen> self(this);
    const DayKey key = brainDumpDayOf(container_);
    std::shared_ptr<DailyPlanRepository> repository = container_.read(dailyPlanRepositoryProvider);
    // The text is captured before the write, so anything typed during the await differs from
    // stored_ afterwards and still counts as unsaved.
    const QString text = editor_->toPlainText();
    co_await saveBrainDump(repository, key.month, key.day, text);
    if (self) {
        // A write that throws ends the coroutine before this point, so stored_ and the snack bar
        // are left untouched.
        self->stored_ = text.trimmed();
        platform::ui::SnackBar::show(self, QStringLiteral("Vaciado mental guardado"), std::chrono::seconds(4));
    }
}

}  // namespace plenora
