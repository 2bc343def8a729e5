#pragma once

#include "features/canvas/canvas_drawing.h"
#include "features/canvas/canvas_image_export.h"
#include "features/canvas/canvas_models.h"
#include "features/canvas/canvas_sticker_layout.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace plenora {

class CanvasPageStore;

// The view state of the canvas editor and what its controls do. It puts together the drawing
// with its undo stack (CanvasDrawing), the stickers' placing and selection (CanvasStickerLayout),
// the page's row (CanvasPageStore) and the PNG export (CanvasImageExport), and holds the tool,
// the pen and the title: drawing with the pen or the eraser, placing, moving, resizing and
// deleting stickers, undo (at most 30 steps), loading the page and saving it to canvas_pages (no
// sync queue entry). Pages belong to the current user: a row of another user, or the reflection
// page, opens as a blank new page and is never written.
class CanvasEditorScreenState : public QObject {
    Q_OBJECT
public:
    static constexpr double kEraserFactor = 2.5;

    CanvasEditorScreenState(platform::ProviderContainer& container, QString pageType, std::optional<QString> pageId,
                            QObject* parent = nullptr);

    const QString& pageType() const;
    const std::optional<QString>& pageId() const;

    const std::vector<CanvasStroke>& strokes() const { return drawing_.strokes(); }
    const std::vector<CanvasSticker>& stickers() const { return drawing_.stickers(); }
    const std::optional<CanvasStroke>& currentStroke() const { return drawing_.currentStroke(); }
    const std::vector<CanvasSnapshot>& history() const { return drawing_.history(); }
    bool canUndo() const { return drawing_.canUndo(); }
    QRgb penColor() const { return penColor_; }
    QRgb sheetColor() const { return drawing_.sheetColor(); }
    double penWidth() const { return penWidth_; }
    CanvasTool tool() const { return tool_; }
    const std::optional<QString>& pendingSticker() const { return stickerLayout_.pending(); }
    const std::optional<int>& selectedSticker() const { return stickerLayout_.selected(); }
    // The size panel shows while the selected index names a sticker.
    bool sizePanelShown() const { return stickerLayout_.selectionShown(drawing_); }
    const QString& title() const { return title_; }
    bool isLoaded() const { return loaded_; }
    CanvasContent content() const { return drawing_.content(); }
    // Grows whenever the committed strokes change (a stroke added, undo, loading).
    quint64 strokesRevision() const { return drawing_.strokesRevision(); }
    // How far right the strokes and stickers reach, in page-area coordinates (0 when empty).
    double contentRight() const { return drawing_.contentRight(); }
    // Whether the strokes, stickers, sheet colour or title differ from what was read or last
    // written (undoing back to it counts as no change).
    bool hasUnsavedChanges() const;

    // The view the page's messages belong to, and the page area an export renders.
    void attachView(QWidget* view, QWidget* pageArea);

    void setTool(CanvasTool tool);
    // A swatch or the palette: the pen colour, and the pen as the tool.
    void choosePenColor(QRgb color);
    void setSheetColor(QRgb color);
    void setPenWidth(double width);
    void setTitle(const QString& title);

    void undo();

    // Gestures of the sheet, in page-area coordinates.
    void onPanStart(QPointF p);
    void onPanUpdate(QPointF p);
    void onPanEnd();
    void onCanvasTap(QPointF p);

    // A sticker text to be placed by the next tap on the sheet (what the picker gives).
    void setPendingSticker(const QString& text);
    void selectSticker(int index);
    void moveSticker(int index, QPointF delta);
    void resizeSticker(int index, double size);
    void deleteSticker(int index);

    // Reads the page (once, when the page opens).
    QCoro::Task<void> loadPage();
    // Writes the page; when written and the view is still there, confirms it and closes the page.
    // A failure reaches the caller and leaves the page as it is. False when nothing was written.
    QCoro::Task<bool> save();
    // Renders the page area, writes it as a PNG into the Pictures folder (encoded and written
    // off the UI thread) and reports its size. None when the page area is not shown or an export
    // is still being written.
    QCoro::Task<std::optional<CanvasExport>> exportImage();

signals:
    // Anything but the stroke in progress changed.
    void changed();
    // The stroke in progress changed; the area it covers needs repainting.
    void strokeMoved(QRectF dirty);
    // The stroke in progress became the last of the strokes (sent before changed()).
    void strokeCommitted();
    // One sticker moved or changed size; nothing else changed.
    void stickerChanged(int index);
    void loadedChanged();

private:
    void setLoaded();
    // The form of what a save writes, to tell whether anything changed since.
    QString savedForm() const;

    CanvasDrawing drawing_;
    CanvasStickerLayout stickerLayout_;
    CanvasPageStore* store_;
    CanvasImageExport* export_;

    QRgb penColor_ = kCanvasInk;
    double penWidth_ = 4;
    CanvasTool tool_ = CanvasTool::pen;
    QString title_ = QStringLiteral("Mi página");
    bool loaded_ = false;
    QString saved_;  // savedForm() as read or last written

    QPointer<QWidget> view_;
    QPointer<QWidget> pageArea_;
};

}  // namespace plenora
