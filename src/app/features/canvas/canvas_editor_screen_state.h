#pragma once

#include "features/canvas/canvas_models.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace plenora {

// The strokes and stickers of a page at one moment, for undo. Taking one copies every stroke
// with its own point list; the stickers are immutable and shared by value.
struct CanvasSnapshot {
    std::vector<CanvasStroke> strokes;
    std::vector<CanvasSticker> stickers;
};

// What an export left behind.
struct CanvasExport {
    QImage image;          // the page area, one pixel per logical pixel, RGBA
    qsizetype byteCount;   // its raw RGBA bytes
    QString filePath;      // the PNG written, empty when the write failed
};

// The view state of the canvas editor and what its controls do: drawing with the pen or the
// eraser, placing, moving, resizing and deleting stickers, undo (at most 30 steps), loading the
// page and saving it to canvas_pages (no sync queue entry). Pages belong to the current user:
// a row of another user, or the reflection page, opens as a blank new page and is never written.
class CanvasEditorScreenState : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 30;
    static constexpr double kStickerSize = 48;
    static constexpr double kEraserFactor = 2.5;

    CanvasEditorScreenState(platform::ProviderContainer& container, QString pageType, std::optional<QString> pageId,
                            QObject* parent = nullptr);

    const QString& pageType() const { return pageType_; }
    const std::optional<QString>& pageId() const { return pageId_; }

    const std::vector<CanvasStroke>& strokes() const { return strokes_; }
    const std::vector<CanvasSticker>& stickers() const { return stickers_; }
    const std::optional<CanvasStroke>& currentStroke() const { return current_; }
    const std::vector<CanvasSnapshot>& history() const { return history_; }
    bool canUndo() const { return !history_.empty(); }
    QRgb penColor() const { return penColor_; }
    QRgb sheetColor() const { return sheetColor_; }
    double penWidth() const { return penWidth_; }
    CanvasTool tool() const { return tool_; }
    const std::optional<QString>& pendingSticker() const { return pending_; }
    const std::optional<int>& selectedSticker() const { return selected_; }
    // The size panel shows while the selected index names a sticker.
    bool sizePanelShown() const { return selected_ && *selected_ >= 0 && *selected_ < int(stickers_.size()); }
    const QString& title() const { return title_; }
    bool isLoaded() const { return loaded_; }
    CanvasContent content() const { return {strokes_, stickers_, sheetColor_}; }
    // Grows whenever the committed strokes change (a stroke added, undo, loading).
    quint64 strokesRevision() const { return strokesRevision_; }
    // How far right the strokes and stickers reach, in page-area coordinates (0 when empty).
    double contentRight() const;
    // Whether the strokes, stickers, sheet colour or title differ from what was read or last
    // written (undoing back to it counts as no change).
    bool hasUnsavedChanges() const;

    // The view the page's sheets and messages belong to, and the page area an export renders.
    void attachView(QWidget* view, QWidget* pageArea);

    void setTool(CanvasTool tool);
    // A swatch or the palette: the pen colour, and the pen as the tool.
    void choosePenColor(QRgb color);
    void setSheetColor(QRgb color);
    void setPenWidth(double width);
    void setTitle(const QString& title);

    void pushUndo();
    static CanvasStroke cloneStroke(const CanvasStroke& stroke);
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
    // Opens the sticker picker; a chosen emoji waits to be placed.
    QCoro::Task<void> pickSticker();

    // The id the next save writes: the route's id, unless it names another user's row or the
    // reflection page; then (and for a new page) a new one, kept for later saves.
    QString saveId();

    // The file name of an export: a safe form of the title and the time, ".png".
    static QString exportFileName(const QString& title, const QDateTime& when);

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

    platform::ProviderContainer& container_;
    QString pageType_;
    std::optional<QString> pageId_;
    std::optional<QString> saveId_;

    std::vector<CanvasStroke> strokes_;
    std::vector<CanvasSticker> stickers_;
    std::optional<CanvasStroke> current_;
    std::vector<CanvasSnapshot> history_;
    QRgb penColor_ = kCanvasInk;
    QRgb sheetColor_ = kCanvasCream;
    double penWidth_ = 4;
    CanvasTool tool_ = CanvasTool::pen;
    std::optional<QString> pending_;
    std::optional<int> selected_;
    QString title_ = QStringLiteral("Mi página");
    bool loaded_ = false;
    bool saving_ = false;
    bool exporting_ = false;
    quint64 strokesRevision_ = 0;
    QString saved_;  // savedForm() as read or last written

    QPointer<QWidget> view_;
    QPointer<QWidget> pageArea_;
};

}  // namespace plenora
