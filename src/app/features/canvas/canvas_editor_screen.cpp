/*
 * Builds the canvas editor page: an app bar with back, an editable title, undo, export and save; a
 * toolbar of tools, colour swatches, a palette button, a width slider and a sticker hint; and a
 * sideways-scrolling page area. A CanvasEditorScreenState owned by the screen holds everything
 * edited; the widgets forward user actions to it, and refresh() rereads the whole state after each
 * changed signal. A stacked widget shows a spinner until the state reports the page loaded, then
 * the content. The page load starts last in the constructor, after the signals are connected and a
 * first refresh has shown the spinner.
 */
#include "features/canvas/canvas_editor_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/canvas/color_picker_sheet.h"
#include "features/canvas/sticker_picker_sheet.h"
#include "platform/async/log_failure.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/discard_changes.h"
#include "shared/widgets/page_back_keys.h"
#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/progress_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

namespace {

// The toolbar panel, on the theme's glass overlay colour.
class ToolbarPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppColors::glassOverlay(platform::ui::brightnessOf(this)));
    }
};

// The palette button: its icon in the pen colour, on a disc of ink or cream where that colour
// would vanish on the toolbar (the ink pen in the dark theme), decided in the theme it is drawn in.
class PaletteButton : public platform::ui::IconButton {
public:
    PaletteButton() : IconButton(QStringLiteral("palette"), QStringLiteral("Paleta completa")) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const std::optional<QColor> pen = iconColor();
        // Recomputed at each paint so the backdrop follows the current pen colour and theme; it is
        // cleared whenever the pen colour shows on the toolbar.
        setBackdrop(pen && fadesIntoToolbar(*pen, this) ? std::optional<QColor>(AppColors::backdropFor(*pen))
                                                        : std::nullopt);
        IconButton::paintEvent(event);
    }
};

// The page behind the bars: the theme's page colour.
class EditorBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), isDark(platform::ui::brightnessOf(this)) ? AppColors::nightBackground : AppColors::cream);
    }
};

// A fixed icon.
class Glyph : public QWidget {
public:
    Glyph(QString name, int size) : name_(std::move(name)) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        platform::ui::IconLoader::paint(p, QRectF(rect()), name_, AppTypography::text(platform::ui::brightnessOf(this)));
    }

private:
    QString name_;
};

}  // namespace

const std::vector<QRgb>& CanvasEditorScreen::swatchColors()
{
    // Six fixed swatches, the last being kCanvasInk; built once and returned by reference.
    static const std::vector<QRgb> colors{0xFFF4C2C2, 0xFFC9B8E8, 0xFFB8E0D2, 0xFFFFDAB9, 0xFFFFF3CD, kCanvasInk};
    return colors;
}

// The state is a child of the screen and dies with it, which is why the coroutines below hold it
// or the screen through QPointer.
CanvasEditorScreen::CanvasEditorScreen(platform::ProviderContainer& container, QString pageType,
                                       std::optional<QString> pageId, QWidget* parent)
    : QWidget(parent), state_(new CanvasEditorScreenState(container, std::move(pageType), std::move(pageId), this))
{
    setObjectName(QStringLiteral("CanvasEditorScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new EditorBackground();
    outer->addWidget(background);
    auto* bgLayout = new QVBoxLayout(background);
    bgLayout->setContentsMargins(0, 0, 0, 0);

    stack_ = new QStackedWidget();
    bgLayout->addWidget(stack_);
    spinner_ = new ProgressSpinner();
    // The spinner is index 0 and the content index 1; refresh() and contentShown() rely on this
    // order.
    stack_->addWidget(spinner_);

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());
    column->addWidget(buildToolbar());
    column->addWidget(buildPageArea(), 1);
    stack_->addWidget(content);
    // Needs area_, which buildPageArea() has just set, so it must follow the building of the
    // column.
    state_->attachView(this, area_);

    followState();
    refresh();
    // A failure of the load is logged under this label rather than thrown from the constructor.
    platform::logFailure(state_->loadPage(), QStringLiteral("canvas page"));
}

QWidget* CanvasEditorScreen::buildAppBar()
{
    auto* appBar = new QWidget();
    appBar->setObjectName(QStringLiteral("canvasAppBar"));
    appBar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(0);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"));
    // Deferred to the event loop, so a confirmation dialog and the pop of this screen do not run
    // inside the button's own click handling.
    connect(back_, &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { leave(); }); });
    bar->addWidget(back_);
    bar->addSpacing(8);
    title_ = new QLineEdit(state_->title());
    title_->setObjectName(QStringLiteral("canvasTitle"));
    title_->setFrame(false);
    title_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    {
        // The font is taken once, from the brightness when the bar is built.
        const TextStyle style = AppTypography::titleMedium(platform::ui::brightnessOf(this));
        title_->setFont(style.font());
    }
    // Every edit of the title goes to the state; loadedChanged later writes the stored title back
    // under a signal blocker, so that write is not taken as an edit.
    connect(title_, &QLineEdit::textChanged, state_, &CanvasEditorScreenState::setTitle);
    bar->addWidget(title_, 1);
    undo_ = new platform::ui::IconButton(QStringLiteral("undo"), QStringLiteral("Deshacer"));
    connect(undo_, &QAbstractButton::clicked, state_, &CanvasEditorScreenState::undo);
    export_ = new platform::ui::IconButton(QStringLiteral("image"), QStringLiteral("Exportar imagen"));
    connect(export_, &QAbstractButton::clicked, this, [this] {
        // The coroutine takes the state by QPointer and skips the export when the state is already
        // gone.
        platform::logFailure([](QPointer<CanvasEditorScreenState> s) -> QCoro::Task<void> {
            if (s) {
                co_await s->exportImage();
            }
        }(state_), QStringLiteral("canvas export"));
    });
    save_ = new platform::ui::IconButton(QStringLiteral("save"));
    connect(save_, &QAbstractButton::clicked, this, [this] {
        platform::logFailure([](QPointer<CanvasEditorScreenState> s) -> QCoro::Task<void> {
            if (!s) {
                co_return;
            }
            // Catching here sends a failed save to SingleFlight's report instead of only the log;
            // logFailure then sees a task that ended normally.
            try {
                co_await s->save();
            } catch (...) {
                // Said where the user is looking; the page keeps what is drawn, still unsaved.
                platform::ui::SingleFlight::reportFailure(std::current_exception());
            }
        }(state_), QStringLiteral("canvas save"));
    });
    bar->addWidget(undo_);
    bar->addWidget(export_);
    bar->addWidget(save_);
    return appBar;
}

QWidget* CanvasEditorScreen::buildToolbar()
{
    auto* toolbar = new ToolbarPanel();
    toolbar->setObjectName(QStringLiteral("canvasToolbar"));
    auto* rows = new QVBoxLayout(toolbar);
    rows->setContentsMargins(12, 6, 12, 6);
    rows->setSpacing(4);
    rows->addWidget(buildToolStrip());
    rows->addLayout(buildWidthRow());

    hint_ = new ThemedLabel(QStringLiteral("Toca el canvas para colocar el sticker"), &AppTypography::bodySmall);
    hint_->setObjectName(QStringLiteral("canvasStickerHint"));
    // The row keeps its place while hidden, so the page area (and the drawing on it) does not
    // jump when a sticker starts or stops waiting.
    {
        QSizePolicy keep = hint_->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        hint_->setSizePolicy(keep);
    }
    rows->addWidget(hint_);
    return toolbar;
}

QWidget* CanvasEditorScreen::buildToolStrip()
{
    auto* strip = new QWidget();
    auto* tools = new QHBoxLayout(strip);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    // The order of tools_ matters: refresh() selects by index, 0 pen, 1 eraser, 2 sticker, 3
    // sheet.
    tools_.push_back(new ToolButton(QStringLiteral("edit"), QStringLiteral("Lápiz"), [this] { state_->setTool(CanvasTool::pen); }));
    tools_.push_back(new ToolButton(QStringLiteral("ink_eraser"), QStringLiteral("Borrador"), [this] { state_->setTool(CanvasTool::eraser); }));
    // The sticker tool only opens the picker; nothing changes unless a sticker is chosen.
    tools_.push_back(new ToolButton(QStringLiteral("mood"), QStringLiteral("Sticker"),
                                    [this] { platform::logFailure(pickSticker(), QStringLiteral("sticker picker")); }));
    tools_.push_back(new ToolButton(QStringLiteral("format_color_fill"), QStringLiteral("Hoja"), [this] {
        platform::logFailure(pickSheetColor(), QStringLiteral("sheet colour"));
    }));
    for (ToolButton* t : tools_) {
        tools->addWidget(t);
    }
    tools->addSpacing(12);
    for (QRgb c : swatchColors()) {
        auto* swatch = new ColorSwatch(c);
        // The colour is captured by value, so each swatch sets its own colour as the pen colour.
        connect(swatch, &QAbstractButton::clicked, this, [this, c] { state_->choosePenColor(c); });
        swatches_.push_back(swatch);
        tools->addWidget(swatch);
    }
    palette_ = new PaletteButton();
    connect(palette_, &QAbstractButton::clicked, this, [this] { platform::logFailure(pickPenColor(), QStringLiteral("pen colour")); });
    tools->addWidget(palette_);
    tools->addStretch(1);
    // The strip scrolls sideways where the window is narrower than its tools.
    auto* stripScroll = new QScrollArea();
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setWidgetResizable(true);
    stripScroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the tools, not to their row
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stripScroll->setWidget(strip);
    // Fixed at the strip's height plus 2 pixels, with the vertical bar off, so the row never grows
    // taller.
    stripScroll->setFixedHeight(strip->sizeHint().height() + 2);
    // The viewport, the strip and the scroll area are all made transparent so the toolbar panel's
    // overlay shows through.
    stripScroll->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    stripScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return stripScroll;
}

QHBoxLayout* CanvasEditorScreen::buildWidthRow()
{
    auto* widthRow = new QHBoxLayout();
    widthRow->setSpacing(10);
    widthRow->addWidget(new Glyph(QStringLiteral("brush"), 20));
    width_ = new QSlider(Qt::Horizontal);
    width_->setObjectName(QStringLiteral("canvasWidthSlider"));
    // Whole widths 1 to 24; the state's width is a double, rounded to the nearest for the slider
    // and the label.
    width_->setRange(1, 24);
    width_->setSingleStep(1);
    width_->setPageStep(1);
    width_->setValue(int(std::lround(state_->penWidth())));
    connect(width_, &QSlider::valueChanged, this, [this](int v) { state_->setPenWidth(v); });
    widthRow->addWidget(width_, 1);
    preview_ = new StrokeSizePreview(state_->penWidth(), QColor::fromRgba(state_->penColor()));
    widthRow->addWidget(preview_);
    widthLabel_ = new ThemedLabel(QString(), &AppTypography::labelMedium);
    widthLabel_->setObjectName(QStringLiteral("canvasWidthLabel"));
    widthLabel_->setMinimumWidth(40);
    widthRow->addWidget(widthLabel_);
    return widthRow;
}

QWidget* CanvasEditorScreen::buildPageArea()
{
    area_ = new CanvasPageArea(state_);
    // The page scrolls sideways where its drawing is wider than the window.
    scroller_ = new QScrollArea();
    scroller_->setObjectName(QStringLiteral("canvasScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setWidget(area_);
    return scroller_;
}

void CanvasEditorScreen::followState()
{
    setFocusPolicy(Qt::ClickFocus);
    // Escape (once no sheet or field took it), Alt+Left and the mouse's back button.
    new PageBackKeys(this, [this] { QTimer::singleShot(0, this, [this] { leave(); }); });
    // Passed as a function so the unsaved check reads the state at the moment it is asked, not at
    // construction.
    watchUnsavedWork(this, [this] { return state_->hasUnsavedChanges(); });

    connect(state_, &CanvasEditorScreenState::changed, this, &CanvasEditorScreen::refresh);
    connect(state_, &CanvasEditorScreenState::loadedChanged, this, [this] {
        // Blocked so setting the loaded title does not emit textChanged and call setTitle again.
        const QSignalBlocker block(title_);
        title_->setText(state_->title());
        // Cursor at the start so a long title shows its beginning.
        title_->setCursorPosition(0);
    });
}

bool CanvasEditorScreen::contentShown() const { return stack_->currentIndex() == 1; }

QCoro::Task<void> CanvasEditorScreen::leave()
{
    // The screen may be destroyed while the question is open, so it is checked through self before
    // popping.
    QPointer<CanvasEditorScreen> self(this);
    QCoro::Task<bool> ask = mayLeave(this, state_->hasUnsavedChanges());
    if (co_await std::move(ask) && self) {
        popOrGo(self, QStringLiteral("/notas"));
    }
}

void CanvasEditorScreen::refresh()
{
    // Spinner until loaded, content after; see the stack order in the constructor.
    stack_->setCurrentIndex(state_->isLoaded() ? 1 : 0);
    undo_->setEnabled(state_->canUndo());
    const CanvasTool tool = state_->tool();
    tools_[0]->setSelected(tool == CanvasTool::pen);
    tools_[1]->setSelected(tool == CanvasTool::eraser);
    tools_[2]->setSelected(tool == CanvasTool::sticker);
    // The sheet tool is never shown selected; it only opens the colour sheet.
    tools_[3]->setSelected(false);
    for (ColorSwatch* s : swatches_) {
        // Swatches show checked only with the pen tool on, so choosing the eraser or a sticker
        // unchecks them all.
        s->setChecked(tool == CanvasTool::pen && s->color() == state_->penColor());
    }
    palette_->setIconColor(QColor::fromRgba(state_->penColor()));
    // The eraser previews in the muted ink colour, every other tool in the pen colour, both at the
    // current width.
    const QColor previewColor = tool == CanvasTool::eraser ? AppColors::inkMuted : QColor::fromRgba(state_->penColor());
    preview_->setWidthAndColor(state_->penWidth(), previewColor);
    widthLabel_->setText(QStringLiteral("%1px").arg(std::lround(state_->penWidth())));
    // Written only when it differs, and under a blocker so the change does not call setPenWidth
    // back; a state width of 6.4 shows 6 on the slider and 6px in the label.
    if (width_->value() != int(std::lround(state_->penWidth()))) {
        const QSignalBlocker block(width_);
        width_->setValue(int(std::lround(state_->penWidth())));
    }
    // The hint row keeps its space when hidden, so toggling it here does not move the page area.
    hint_->setVisible(state_->pendingSticker().has_value());
}

QCoro::Task<void> CanvasEditorScreen::pickSheetColor()
{
    QPointer<CanvasEditorScreen> self(this);
    // The sheet opens on the current colour; a dismissed sheet gives no colour and nothing
    // changes.
    const std::optional<QColor> chosen = co_await showColorPickerSheet(this, QColor::fromRgba(state_->sheetColor()));
    // The screen is checked after the await, since it may have been closed while the sheet was
    // open.
    if (self && chosen) {
        self->state_->setSheetColor(argbOf(*chosen));
    }
}

QCoro::Task<void> CanvasEditorScreen::pickPenColor()
{
    QPointer<CanvasEditorScreen> self(this);
    // The sheet opens on the current pen colour; the chosen colour goes through choosePenColor, as
    // a swatch's does.
    const std::optional<QColor> chosen = co_await showColorPickerSheet(this, QColor::fromRgba(state_->penColor()));
    if (self && chosen) {
        self->state_->choosePenColor(argbOf(*chosen));
    }
}

QCoro::Task<void> CanvasEditorScreen::pickSticker()
{
    QPointer<CanvasEditorScreen> self(this);
    const std::optional<QString> chosen = co_await showStickerPicker(this);
    // Stops when the screen went away during the picker or when the picker was dismissed without a
    // choice.
    if (!self || !chosen) {
        co_return;
    }
    // The chosen sticker waits for a tap on the page; the hint row shows while pendingSticker()
    // holds it, and the snack bar repeats the instruction.
    state_->setPendingSticker(*chosen);
    platform::ui::SnackBar::show(this, QStringLiteral("Toca el canvas para colocar el sticker"));
}

}  // namespace plenora
