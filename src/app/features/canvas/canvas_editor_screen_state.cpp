/*
 * Holds the editor's state and runs its commands: each setter updates the tool, the pen or the
 * drawing and emits changed(), and pan gestures become a stroke that is begun, extended and
 * committed on the drawing. A tap places the pending sticker. loadPage reads through the store and
 * then records savedForm() as the baseline. save writes through the store and moves that baseline;
 * if the view still exists it shows a snack bar and leaves the page on a later turn of the event
 * loop. Unsaved work is found by comparing savedForm() strings, so undoing back to the baseline
 * counts as unchanged.
 */
#include "features/canvas/canvas_editor_screen_state.h"

#include "features/canvas/canvas_page_store.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/pop_or_go.h"

#include <QTimer>
#include <QWidget>

namespace plenora {

// The store and the exporter take this object as their QObject parent, so they are deleted with
// it.
CanvasEditorScreenState::CanvasEditorScreenState(platform::ProviderContainer& container, QString pageType,
                                                 std::optional<QString> pageId, QObject* parent)
    : QObject(parent), store_(new CanvasPageStore(container, std::move(pageType), std::move(pageId), this)),
      export_(new CanvasImageExport(this))
{
}

const QString& CanvasEditorScreenState::pageType() const { return store_->pageType(); }

const std::optional<QString>& CanvasEditorScreenState::pageId() const { return store_->pageId(); }

void CanvasEditorScreenState::attachView(QWidget* view, QWidget* pageArea)
{
    view_ = view;
    pageArea_ = pageArea;
}

void CanvasEditorScreenState::setTool(CanvasTool tool)
{
    tool_ = tool;
    emit changed();
}

void CanvasEditorScreenState::choosePenColor(QRgb color)
{
    penColor_ = color;
    tool_ = CanvasTool::pen;
    emit changed();
}

void CanvasEditorScreenState::setSheetColor(QRgb color)
{
    drawing_.setSheetColor(color);
    emit changed();
}

void CanvasEditorScreenState::setPenWidth(double width)
{
    // A repeated value, such as a slider reporting the same width again, emits nothing and so
    // causes no refresh.
    if (width == penWidth_) {
        return;
    }
    penWidth_ = width;
    emit changed();
}

// No changed() is emitted; the title only matters to hasUnsavedChanges() and save(), through
// savedForm().
void CanvasEditorScreenState::setTitle(const QString& title) { title_ = title; }

void CanvasEditorScreenState::undo()
{
    if (drawing_.undo()) {
        emit changed();
    }
}

void CanvasEditorScreenState::onPanStart(QPointF p)
{
    // The sticker tool starts no stroke, so a drag with it draws nothing and onPanEnd finds no
    // stroke in progress.
    if (tool_ == CanvasTool::sticker) {
        return;
    }
    if (tool_ == CanvasTool::eraser) {
        // The eraser draws a transparent stroke flagged as eraser, 2.5 times the pen width: the
        // default width 4 gives 10.
        drawing_.beginStroke(CanvasStroke({p}, kCanvasTransparent, penWidth_ * kEraserFactor, true));
    } else {
        drawing_.beginStroke(CanvasStroke({p}, penColor_, penWidth_, false));
    }
    emit changed();
}

void CanvasEditorScreenState::onPanUpdate(QPointF p)
{
    // Only the covered rectangle is signalled, not changed(), so each move repaints just that
    // area.
    if (const std::optional<QRectF> dirty = drawing_.extendStroke(p)) {
        emit strokeMoved(*dirty);
    }
}

void CanvasEditorScreenState::onPanEnd()
{
    // A pan that began no stroke (the sticker tool) ends without any signal.
    if (!drawing_.currentStroke()) {
        return;
    }
    // strokeCommitted comes first so the page area can draw the new stroke onto its cache;
    // changed() follows in every case so the controls, such as undo, refresh.
    if (drawing_.endStroke()) {
        emit strokeCommitted();
    }
    emit changed();
}

void CanvasEditorScreenState::onCanvasTap(QPointF p)
{
    // A tap does anything only with the sticker tool and when the layout places the pending
    // sticker; afterwards the tool becomes select.
    if (tool_ != CanvasTool::sticker || !stickerLayout_.placeAt(drawing_, p)) {
        return;
    }
    tool_ = CanvasTool::select;
    emit changed();
}

void CanvasEditorScreenState::setPendingSticker(const QString& text)
{
    stickerLayout_.setPending(text);
    tool_ = CanvasTool::sticker;
    emit changed();
}

void CanvasEditorScreenState::selectSticker(int index)
{
    stickerLayout_.select(index);
    emit changed();
}

void CanvasEditorScreenState::moveSticker(int index, QPointF delta)
{
    if (stickerLayout_.move(drawing_, index, delta)) {
        emit stickerChanged(index);
    }
}

void CanvasEditorScreenState::resizeSticker(int index, double size)
{
    if (stickerLayout_.resize(drawing_, index, size)) {
        emit stickerChanged(index);
    }
}

void CanvasEditorScreenState::deleteSticker(int index)
{
    if (stickerLayout_.remove(drawing_, index)) {
        emit changed();
    }
}

// Title and encoded content are joined by a newline, so one string comparison covers the strokes,
// stickers, sheet colour and title together.
QString CanvasEditorScreenState::savedForm() const { return title_ + QChar(u'\n') + encodeCanvasContent(content()); }

// Before the page is loaded nothing counts as unsaved, so leaving during the spinner asks nothing.
bool CanvasEditorScreenState::hasUnsavedChanges() const { return loaded_ && savedForm() != saved_; }

void CanvasEditorScreenState::setLoaded()
{
    loaded_ = true;
    // The baseline is taken after the read has filled in the title and drawing, so a freshly
    // opened page shows no changes.
    saved_ = savedForm();
    emit loadedChanged();
    emit changed();
}

QCoro::Task<void> CanvasEditorScreenState::loadPage()
{
    // The QPointer tells whether this object was destroyed while the read was awaited.
    QPointer<CanvasEditorScreenState> self(this);
    const CanvasPageRead read = co_await store_->read();
    if (!self) {
        co_return;
    }
    if (read.drawing) {
        title_ = read.drawing->title;
        drawing_.load(read.drawing->content);
    } else if (read.newPage && pageType() == QStringLiteral("vision")) {
        title_ = QStringLiteral("Mi Vision Board");
    }
    setLoaded();
}

QCoro::Task<bool> CanvasEditorScreenState::save()
{
    QPointer<CanvasEditorScreenState> self(this);
    QString written;
    // The baseline is computed in the same callback that builds the draft, so it matches what the
    // draft holds.
    const bool wrote = co_await store_->write([this, &written] {
        written = savedForm();
        return CanvasPageDraft{title_, content()};
    });
    // On a failed write, or when this object is gone, nothing else is touched.
    if (!wrote || !self) {
        co_return wrote;
    }
    saved_ = written;
    if (QWidget* view = view_) {
        platform::ui::SnackBar::show(view, QStringLiteral("Página guardada"), std::chrono::seconds(4));
        QPointer<QWidget> target(view);
        // Navigation waits for a zero-delay timer, and the view is checked again then because it
        // may be gone by that time.
        QTimer::singleShot(0, view, [target] {
            if (target) {
                popOrGo(target, QStringLiteral("/notas"));
            }
        });
    }
    co_return true;
}

QCoro::Task<std::optional<CanvasExport>> CanvasEditorScreenState::exportImage()
{
    QPointer<CanvasEditorScreenState> self(this);
    const std::optional<CanvasExport> out = co_await export_->run(pageArea_, title_);
    if (!out || !self) {
        co_return out;
    }
    if (QWidget* view = view_) {
        // An empty file path means the image was not written.
        if (out->filePath.isEmpty()) {
            platform::ui::SnackBar::show(view, QStringLiteral("No se pudo guardar la imagen en la carpeta Imágenes."));
        } else {
            // Integer division: 1,536 bytes is reported as 1 KB.
            platform::ui::SnackBar::show(view, QStringLiteral("Imagen exportada (%1 KB)").arg(out->byteCount / 1024));
        }
    }
    co_return out;
}

}  // namespace plenora
