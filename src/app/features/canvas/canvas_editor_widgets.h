#pragma once

#include "features/canvas/canvas_models.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <vector>

class QSlider;

namespace plenora {

namespace platform::ui {
class ValueTransition;
}

class CanvasEditorScreenState;

// A tool of the editor's toolbar: an icon over a label; a selected one sits on lavender at 50 %.
class ToolButton : public QAbstractButton {
    Q_OBJECT
public:
    ToolButton(const QString& iconName, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString label() const { return text(); }
    QSize sizeHint() const override { return {64, 52}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    bool selected_ = false;
};

// A dot as wide as the pen (2 to 24), in the pen colour, or inkMuted while erasing, with a soft
// glow; a change of width moves over 150 ms.
// The colour the toolbar's controls stand on: the glass overlay over the page, in the theme of `w`.
QColor canvasToolbarGround(const QWidget* w);
// Whether a control drawn in `c` needs a contrasting ring or backdrop to be seen on the toolbar
// (less than 3 : 1, the least for a control's shape).
bool fadesIntoToolbar(const QColor& c, const QWidget* w);

class StrokeSizePreview : public QWidget {
    Q_OBJECT
public:
    explicit StrokeSizePreview(double width, QColor color, QWidget* parent = nullptr);

    void setWidthAndColor(double width, QColor color);
    double targetDiameter() const;
    double shownDiameter() const;
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ui::ValueTransition* diameter_;
    QColor color_;
};

// A round colour swatch of the toolbar; shows a check while it is the pen colour with the pen.
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    ColorSwatch(QRgb color, QWidget* parent = nullptr);
    QRgb color() const { return color_; }
    void setChecked(bool checked);
    bool isCheckShown() const { return check_; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb color_;
    bool check_ = false;
};

// One placed sticker: its text in a square box of its size, turned by its rotation, with a blush
// delete badge at the top right corner overlapping the box by 8. A tap selects it, a drag moves
// it, the badge deletes it. Its geometry is set by the page area from the sticker.
class StickerWidget : public QWidget {
    Q_OBJECT
public:
    explicit StickerWidget(QWidget* parent = nullptr);

    void setSticker(const CanvasSticker& sticker);
    const CanvasSticker& sticker() const { return sticker_; }
    QString displayText() const;
    // The centre of the delete badge, in this widget's coordinates.
    QPointF badgeCenter() const;

    static constexpr double kBadge = 22;
    static constexpr double kOverlap = 8;

signals:
    void tapped();
    void dragged(QPointF delta);
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF boxRect() const;
    QRectF badgeRect() const;
    const QPixmap& face(qreal dpr);

    CanvasSticker sticker_;
    QPixmap face_;  // the box and badge, unturned, drawn once per text, size and resolution
    QString faceText_;
    double faceSize_ = -1;
    bool placed_ = false;
    QTransform toLocal_;  // sticker space (origin at the centre, unturned) to this widget
    enum class Press { none, box, badge } press_ = Press::none;
    bool dragging_ = false;
    QPointF pressGlobal_;
    QPointF lastGlobal_;
};

// The drawing surface: the sheet and strokes (CanvasPainter), the stickers above them and,
// while a sticker is selected, the size panel at the bottom left. Drags on the sheet draw, taps
// place a waiting sticker.
class CanvasPageArea : public QWidget {
    Q_OBJECT
public:
    explicit CanvasPageArea(CanvasEditorScreenState* state, QWidget* parent = nullptr);

    const std::vector<StickerWidget*>& stickerWidgets() const { return stickers_; }
    QWidget* sizePanel() const { return sizePanel_; }
    QSlider* sizeSlider() const { return sizeSlider_; }

    // Lays the stickers and the size panel out for the state.
    void sync();

    // The sheet and committed strokes as last drawn, at the area's resolution: what a repaint
    // copies from before drawing the stroke in progress over it. Redrawn when the strokes, the
    // sheet, the size, the resolution or the theme change; a stroke just finished is added to it.
    const QImage& sheetCache() { ensureCache(); return composite_; }
    // How many times the whole cache was drawn (a witness that drags do not redraw it).
    int cacheRebuilds() const { return cacheRebuilds_; }

    static constexpr double kMouseSlop = 2;
    // Room kept right of the drawing when the area grows to hold it.
    static constexpr int kContentMargin = 24;
    static constexpr double kTouchSlop = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSizePanel();
    void syncSticker(int index);
    bool cacheCurrent() const;
    void ensureCache();
    void invalidateCache();
    void addCommittedStroke();
    void recomposite(const QRect& logical);
    QRectF deviceRect(const QRect& logical) const;
    // The background of a part of the sheet, at the cache's resolution, in an image of its size.
    QImage backgroundOf(const QRect& logical) const;

    CanvasEditorScreenState* state_;
    std::vector<StickerWidget*> stickers_;
    QWidget* sizePanel_;
    QSlider* sizeSlider_;
    bool pressed_ = false;
    bool panning_ = false;
    QPointF pressPos_;

    // The cache: the committed strokes on their own layer, and the background (fill and
    // pattern) with them over it; with what they were drawn for.
    QImage strokes_;
    QImage composite_;
    bool cacheValid_ = false;
    QSize cacheSize_;
    qreal cacheDpr_ = 0;
    QRgb cacheSheet_ = 0;
    quint64 cacheRevision_ = 0;
    int cacheRebuilds_ = 0;
};

}  // namespace plenora
