#pragma once

#include "features/canvas/canvas_editor_screen_state.h"
#include "platform/state/provider.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QStackedWidget;

namespace plenora {

class CanvasPageArea;
class ColorSwatch;
class ProgressSpinner;
class StrokeSizePreview;
class ToolButton;

namespace platform::ui {
class IconButton;
}

// The canvas editor on "/canvas/:type" (the page type; "?id=" names a stored page): an app bar
// with the back arrow, the title field and undo, export and save; a toolbar with the tools, the
// colour strip, the palette and the pen width; and the page area. Until the page is read it
// shows only a progress indicator. Back (the arrow, Escape, Alt+Left, the mouse's back button)
// closes it without saving; with strokes, stickers, a sheet colour or a title not saved it first
// asks "¿Descartar los cambios?" ("Descartar" closes, "Seguir editando" stays), as the window's
// close does. Escape with a sheet open closes the sheet only. The page area scrolls sideways
// where the drawing is wider than the window.
class CanvasEditorScreen : public QWidget {
    Q_OBJECT

public:
    CanvasEditorScreen(platform::ProviderContainer& container, QString pageType, std::optional<QString> pageId,
                       QWidget* parent = nullptr);

    const QString& pageType() const { return state_->pageType(); }
    const std::optional<QString>& pageId() const { return state_->pageId(); }
    CanvasEditorScreenState* state() const { return state_; }

    // The toolbar's "Hoja" and palette actions: the colour sheet for the sheet or the pen.
    QCoro::Task<void> pickSheetColor();
    QCoro::Task<void> pickPenColor();
    // The "Sticker" tool: the sticker picker; a chosen emoji waits to be placed.
    QCoro::Task<void> pickSticker();

    platform::ui::IconButton* backButton() const { return back_; }
    QLineEdit* titleField() const { return title_; }
    platform::ui::IconButton* undoButton() const { return undo_; }
    platform::ui::IconButton* exportButton() const { return export_; }
    platform::ui::IconButton* saveButton() const { return save_; }
    const std::vector<ToolButton*>& toolButtons() const { return tools_; }
    const std::vector<ColorSwatch*>& swatches() const { return swatches_; }
    platform::ui::IconButton* paletteButton() const { return palette_; }
    QSlider* widthSlider() const { return width_; }
    QLabel* widthLabel() const { return widthLabel_; }
    StrokeSizePreview* sizePreview() const { return preview_; }
    QLabel* stickerHint() const { return hint_; }
    CanvasPageArea* pageArea() const { return area_; }
    ProgressSpinner* spinner() const { return spinner_; }
    bool contentShown() const;

    // The pen swatches, in order: blush, lavender, mint, peach, butter, ink.
    static const std::vector<QRgb>& swatchColors();

    // The way back of every kind: asks first when something is not saved.
    QCoro::Task<void> leave();

private:
    // The areas, top to bottom, each made once by the constructor.
    QWidget* buildAppBar();
    QWidget* buildToolbar();
    QWidget* buildToolStrip();
    QHBoxLayout* buildWidthRow();
    QWidget* buildPageArea();
    // The keys, the unsaved-work guard and the state's signals.
    void followState();
    void refresh();

    CanvasEditorScreenState* state_;
    QStackedWidget* stack_;
    ProgressSpinner* spinner_;
    platform::ui::IconButton* back_;
    QLineEdit* title_;
    platform::ui::IconButton* undo_;
    platform::ui::IconButton* export_;
    platform::ui::IconButton* save_;
    std::vector<ToolButton*> tools_;
    std::vector<ColorSwatch*> swatches_;
    platform::ui::IconButton* palette_;
    QSlider* width_;
    QLabel* widthLabel_;
    StrokeSizePreview* preview_;
    QLabel* hint_;
    QScrollArea* scroller_;
    CanvasPageArea* area_;
};

}  // namespace plenora
