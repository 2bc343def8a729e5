/*
 * Draws the canvas editor's controls and its page. Tool buttons, colour swatches and the pen size
 * preview paint themselves from theme colours. Each StickerWidget shows one sticker as a rotated,
 * masked child with a cached pixmap, and turns presses into tap, drag and delete signals.
 * CanvasPageArea keeps two images: a strokes layer and a composite of background plus strokes.
 * Both are valid for one size, pixel ratio, sheet colour and strokes revision. changed() re-syncs
 * the sticker views and rebuilds that cache only when its key moved. strokeMoved repaints one
 * rectangle. strokeCommitted draws just the new stroke onto the cache. Mouse moves past a slop
 * become pans; other releases become taps.
 */
#include "features/canvas/canvas_editor_widgets.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "features/canvas/canvas_editor_screen_state.h"
#include "features/canvas/canvas_focus_ring.h"
#include "features/canvas/canvas_painter.h"
#include "features/canvas/sticker_catalog.h"
#include "features/canvas/sticker_picker_sheet.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/value_transition.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plenora {

// --- ToolButton -------------------------------------------------------------------------------

ToolButton::ToolButton(const QString& iconName, const QString& label, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), icon_(iconName)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // The size comes from sizeHint() once and never changes with the label.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        // An empty callback is allowed; clicks then do nothing.
        if (onTap) {
            onTap();
        }
    });
}

void ToolButton::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void ToolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    // A selected button is tinted at 0.5 alpha; a pressed or hovered one at 0.25.
    if (selected_ || isDown() || underMouse()) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        p.fillPath(box, AppColors::withAlpha(AppColors::lavender, selected_ ? 0.5 : 0.25));
    }
    const QColor ink = AppTypography::text(b);
    // The 22-pixel icon is centred horizontally 6 pixels from the top, and the label sits below it
    // from y = 30.
    platform::ui::IconLoader::paint(p, QRectF((width() - 22) / 2.0, 6, 22, 22), icon_, ink);
    const TextStyle style = AppTypography::labelMedium(b).withSize(11);
    p.setFont(style.font());
    p.setPen(ink);
    p.drawText(QRect(0, 30, width(), 18), Qt::AlignHCenter | Qt::AlignTop, text());
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    paintCanvasFocusRing(p, this, ring);
}

QColor canvasToolbarGround(const QWidget* w)
{
    const Brightness b = platform::ui::brightnessOf(w);
    // The toolbar's ground is the glass overlay composed over the night background or cream, so
    // contrast is measured against what is actually shown.
    return AppColors::composed(AppColors::glassOverlay(b), isDark(b) ? AppColors::nightBackground : AppColors::cream);
}

bool fadesIntoToolbar(const QColor& c, const QWidget* w)
{
    // Any colour with a contrast ratio below 3.0 against that ground counts as fading.
    return AppColors::contrast(c, canvasToolbarGround(w)) < 3.0;
}

// --- StrokeSizePreview ------------------------------------------------------------------------

StrokeSizePreview::StrokeSizePreview(double width, QColor color, QWidget* parent)
    : QWidget(parent), diameter_(new platform::ui::ValueTransition(std::clamp(width, 2.0, 24.0), this,
                                                                   std::chrono::milliseconds(150))),
      color_(std::move(color))
{
    setFixedSize(sizeHint());
    connect(diameter_, &platform::ui::ValueTransition::valueChanged, this, qOverload<>(&QWidget::update));
}

void StrokeSizePreview::setWidthAndColor(double width, QColor color)
{
    // The diameter is clamped to 2–24 and animated: a width of 30 animates to 24. A colour change
    // repaints at once; size steps repaint through valueChanged.
    diameter_->animateTo(std::clamp(width, 2.0, 24.0));
    if (color != color_) {
        color_ = std::move(color);
        update();
    }
}

double StrokeSizePreview::targetDiameter() const { return diameter_->target(); }
double StrokeSizePreview::shownDiameter() const { return diameter_->value(); }

void StrokeSizePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // The soft glow reaches 5 pixels beyond the dot and fades to full transparency at its edge.
    const double r = diameter_->value() / 2;
    QRadialGradient glow(c, r + 5);
    glow.setColorAt(0, AppColors::withAlpha(color_, 0.4));
    glow.setColorAt(1, AppColors::withAlpha(color_, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r + 5, r + 5);
    p.setBrush(color_);
    p.drawEllipse(c, r, r);
    // A dot of a colour that vanishes on the toolbar (the ink pen in the dark theme) is ringed.
    if (fadesIntoToolbar(color_, this)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(AppColors::backdropFor(color_), 1.5));
        p.drawEllipse(c, r + 1.5, r + 1.5);
    }
}

// --- ColorSwatch ------------------------------------------------------------------------------

ColorSwatch::ColorSwatch(QRgb color, QWidget* parent) : QAbstractButton(parent), color_(color)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ColorSwatch::setChecked(bool checked)
{
    if (check_ != checked) {
        check_ = checked;
        update();
    }
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
    // The ink swatch keeps its thin outline when checked and gets a white check instead of an ink
    // one.
    const bool inkSwatch = color_ == kCanvasInk;
    // The pastel swatches take a thicker ink border while checked.
    const double border = check_ && !inkSwatch ? 2.5 : 1.0;
    p.setPen(QPen(check_ && !inkSwatch ? AppColors::ink : canvasDiscOutline(this), border));
    p.setBrush(QColor::fromRgba(color_));
    // The ellipse is inset by half the border width so the whole border stays inside the disc.
    p.drawEllipse(disc.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    if (check_) {
        platform::ui::IconLoader::paint(p, disc.adjusted(5, 5, -5, -5), QStringLiteral("check"),
                                        inkSwatch ? AppColors::white : AppColors::ink);
    }
    QPainterPath ring;
    ring.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintCanvasFocusRing(p, this, ring);
}

// --- StickerWidget ----------------------------------------------------------------------------

StickerWidget::StickerWidget(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
}

QRectF StickerWidget::boxRect() const
{
    // The box is centred on the origin of the sticker's own coordinates; the rotation and
    // placement come later from toLocal_.
    const double s = sticker_.size();
    return {-s / 2, -s / 2, s, s};
}

QRectF StickerWidget::badgeRect() const
{
    const QRectF box = boxRect();
    // The badge is a kBadge square at the box's top-right corner, poking out by kOverlap on both
    // sides.
    return {box.right() + kOverlap - kBadge, box.top() - kOverlap, kBadge, kBadge};
}

QPointF StickerWidget::badgeCenter() const { return toLocal_.map(badgeRect().center()); }

QString StickerWidget::displayText() const { return StickerCatalog::displayText(sticker_.source()); }

void StickerWidget::setSticker(const CanvasSticker& sticker)
{
    // A placed sticker that has not changed needs no work at all.
    if (placed_ && sticker == sticker_) {
        return;
    }
    // The box and badge, turned about the centre, in the page area.
    QTransform turn;
    turn.rotateRadians(sticker.rotation());
    // The widget must cover the rotated box and the rotated badge, so its bounds are the union of
    // both rotated rectangles.
    const QRectF bounds = turn.map(QPolygonF(QRectF(-sticker.size() / 2, -sticker.size() / 2, sticker.size(), sticker.size())))
                              .boundingRect()
                              .united(turn.map(QPolygonF(QRectF(sticker.size() / 2 + kOverlap - kBadge,
                                                                -sticker.size() / 2 - kOverlap, kBadge, kBadge)))
                                          .boundingRect());
    // toAlignedRect rounds outwards to whole pixels, giving the widget's geometry in the page
    // area.
    const QRect g = bounds.translated(sticker.center()).toAlignedRect();
    // local maps sticker coordinates into the widget: rotate about the centre, then shift the
    // centre to its offset inside g.
    const QTransform local = turn * QTransform::fromTranslate(sticker.center().x() - g.left(), sticker.center().y() - g.top());
    // Only a pure move whose sub-pixel offset, size, text and rotation match the current view can
    // keep the mask and picture.
    const bool moveOnly = placed_ && local == toLocal_ && g.size() == geometry().size() &&
                          sticker.source() == sticker_.source() && sticker.size() == sticker_.size();
    placed_ = true;
    sticker_ = sticker;
    if (moveOnly) {
        // The same picture at another place: the parent repaints only what the move uncovered.
        move(g.topLeft());
        return;
    }
    toLocal_ = local;
    setGeometry(g);
    // The mask limits painting and mouse hits to the rotated box and the badge, grown by one
    // pixel, so clicks on the corners fall through to the page.
    QRegion mask(toLocal_.map(QPolygonF(boxRect())).toPolygon());
    mask += QRegion(toLocal_.map(QPolygonF(badgeRect().adjusted(-1, -1, 1, 1))).toPolygon());
    setMask(mask);
    update();
}

const QPixmap& StickerWidget::face(qreal dpr)
{
    const QString text = displayText();
    const double s = sticker_.size();
    // The cached picture depends on text, size and pixel ratio; rotation is not in it because it
    // is applied when painting.
    if (!face_.isNull() && faceText_ == text && faceSize_ == s && face_.devicePixelRatio() == dpr) {
        return face_;
    }
    const QRectF area = boxRect().united(badgeRect());
    // One extra pixel each way covers the rounding of the scaled size.
    face_ = QPixmap((area.size() * dpr).toSize() + QSize(1, 1));
    face_.setDevicePixelRatio(dpr);
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-area.topLeft());
    const QString glyphs = emojiGlyphText(text);
    // The glyphs are 0.72 of the box. For s = 60 that is 43.2; if they then measure 90 wide, the
    // size becomes 0.72 × 60 × 60 / 90 = 28.8, about two thirds, which brings them near 60.
    QFont font = emojiFont(0.72 * s);
    // A text wider than the box (several emoji, a sequence the font draws as separate
    // pictures) is drawn smaller until it fits, rather than cut at the box's edge.
    const double advance = QFontMetricsF(font).horizontalAdvance(glyphs);
    if (advance > s) {
        font = emojiFont(std::max(1.0, 0.72 * s * s / advance));
    }
    p.setFont(font);
    p.setPen(AppColors::ink);
    // A line of 1.1 × the font size, centred in the box.
    const double line = 1.1 * 0.72 * s;
    // For s = 60 the line is 47.52 high, centred on the box's middle.
    p.drawText(QRectF(-s / 2, -line / 2, s, line), Qt::AlignCenter, glyphs);

    const QRectF badge = badgeRect();
    p.setPen(QPen(AppColors::white, 1.5));
    p.setBrush(AppColors::blush);
    p.drawEllipse(badge.adjusted(0.75, 0.75, -0.75, -0.75));
    platform::ui::IconLoader::paint(p, badge.adjusted(4, 4, -4, -4), QStringLiteral("close"), AppColors::ink);
    p.end();
    faceText_ = text;
    faceSize_ = s;
    return face_;
}

void StickerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The ratio is at least 1, the same floor the cache key in face() is built from.
    const qreal dpr = std::max<qreal>(1.0, p.device()->devicePixelRatioF());
    const QPixmap& picture = face(dpr);
    p.setTransform(toLocal_, true);
    const QRectF area = boxRect().united(badgeRect());
    // The pixmap is drawn at its logical size (pixels divided by the ratio) under toLocal_, so it
    // is turned and placed like the mask.
    p.drawPixmap(QRectF(area.topLeft(), QSizeF(picture.size()) / dpr), picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
}

void StickerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press is mapped back into the sticker's unrotated coordinates, so the badge test works
    // at any rotation.
    const QPointF inSticker = toLocal_.inverted().map(event->position());
    const QRectF badge = badgeRect();
    // A press within kBadge / 2 + 1 of the badge's centre counts as the badge.
    if (QLineF(inSticker, badge.center()).length() <= kBadge / 2 + 1) {
        press_ = Press::badge;
    } else {
        press_ = Press::box;
    }
    dragging_ = false;
    pressGlobal_ = event->globalPosition();
    lastGlobal_ = pressGlobal_;
    event->accept();
}

void StickerWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Only presses on the box can drag; a badge press never moves the sticker.
    if (press_ != Press::box) {
        return;
    }
    const QPointF global = event->globalPosition();
    // Real mouse events use kMouseSlop and synthesized ones kTouchSlop, the same thresholds the
    // page area uses.
    const double slop = event->source() == Qt::MouseEventNotSynthesized ? CanvasPageArea::kMouseSlop
                                                                        : CanvasPageArea::kTouchSlop;
    if (!dragging_ && QLineF(global, pressGlobal_).length() > slop) {
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (dragging_) {
        // Each delta is measured from the previous move, not from the press, so every dragged()
        // carries only the new step.
        const QPointF delta = global - lastGlobal_;
        lastGlobal_ = global;
        emit dragged(delta);
    }
}

void StickerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const Press press = press_;
    press_ = Press::none;
    // A release after dragging emits neither a tap nor a delete.
    if (dragging_) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    if (press == Press::badge) {
        const QPointF inSticker = toLocal_.inverted().map(event->position());
        // Delete fires only if the release is still over the badge; sliding off the badge before
        // releasing cancels it.
        if (QLineF(inSticker, badgeRect().center()).length() <= kBadge / 2 + 1) {
            emit deleteRequested();
        }
    } else if (press == Press::box) {
        emit tapped();
    }
}

// --- CanvasPageArea ---------------------------------------------------------------------------

namespace {
// The size panel's frame: a rounded glass plate.
class SizePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Brightness b = platform::ui::brightnessOf(this);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(box, isDark(b) ? AppColors::withAlpha(AppColors::nightSurface, 0.92) : AppColors::withAlpha(AppColors::white, 0.9));
        p.setPen(QPen(AppColors::glassBorder(b), 1));
        p.drawPath(box);
        platform::ui::IconLoader::paint(p, QRectF(12, (height() - 22) / 2.0, 22, 22),
                                        QStringLiteral("photo_size_select_large"), AppTypography::text(b));
    }
};
}  // namespace

CanvasPageArea::CanvasPageArea(CanvasEditorScreenState* state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("canvasPageArea"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The size panel is a child of the page area, hidden until a selected sticker makes
    // sizePanelShown() true.
    sizePanel_ = new SizePanel(this);
    sizePanel_->setObjectName(QStringLiteral("stickerSizePanel"));
    auto* row = new QHBoxLayout(sizePanel_);
    row->setContentsMargins(42, 6, 12, 6);
    sizeSlider_ = new QSlider(Qt::Horizontal);
    sizeSlider_->setObjectName(QStringLiteral("stickerSizeSlider"));
    // Sticker sizes offered by the slider run from 24 to 96.
    sizeSlider_->setRange(24, 96);
    sizeSlider_->setFixedWidth(180);
    row->addWidget(sizeSlider_);
    sizePanel_->resize(240, 48);
    sizePanel_->hide();
    connect(sizeSlider_, &QSlider::valueChanged, this, [this](int v) {
        // Values equal to the sticker's size are ignored, and sizePanelShown() is checked before
        // selectedSticker() is dereferenced.
        if (state_->sizePanelShown() && state_->stickers()[std::size_t(*state_->selectedSticker())].size() != v) {
            state_->resizeSticker(*state_->selectedSticker(), v);
        }
    });

    connect(state_, &CanvasEditorScreenState::changed, this, [this] {
        sync();
        // Tool, colour and sticker changes leave the sheet as it is; only a change of what the
        // cache holds repaints it.
        if (!cacheCurrent()) {
            invalidateCache();
            update();
        }
    });
    // A stroke in progress repaints only its dirty rectangle.
    connect(state_, &CanvasEditorScreenState::strokeMoved, this, [this](QRectF dirty) { update(dirty.toAlignedRect()); });
    connect(state_, &CanvasEditorScreenState::strokeCommitted, this, [this] { addCommittedStroke(); });
    connect(state_, &CanvasEditorScreenState::stickerChanged, this, [this](int index) { syncSticker(index); });
    sync();
}

void CanvasPageArea::syncSticker(int index)
{
    const auto& list = state_->stickers();
    // An index that either list does not hold falls back to a full sync.
    if (index < 0 || index >= int(list.size()) || index >= int(stickers_.size())) {
        sync();
        return;
    }
    stickers_[std::size_t(index)]->setSticker(list[std::size_t(index)]);
    if (state_->sizePanelShown() && *state_->selectedSticker() == index) {
        // Blocking signals keeps this programmatic value from calling resizeSticker back.
        const QSignalBlocker block(sizeSlider_);
        sizeSlider_->setValue(int(std::lround(list[std::size_t(index)].size())));
    }
}

bool CanvasPageArea::cacheCurrent() const
{
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    // The cache's key: its size, pixel ratio, sheet colour and strokes revision.
    return cacheValid_ && cacheSize_ == size() && cacheDpr_ == dpr && cacheSheet_ == state_->sheetColor() &&
           cacheRevision_ == state_->strokesRevision();
}

void CanvasPageArea::invalidateCache() { cacheValid_ = false; }

QRectF CanvasPageArea::deviceRect(const QRect& logical) const
{
    return {logical.x() * cacheDpr_, logical.y() * cacheDpr_, logical.width() * cacheDpr_, logical.height() * cacheDpr_};
}

void CanvasPageArea::ensureCache()
{
    if (cacheCurrent()) {
        return;
    }
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    // At least 1×1 logical, with pixels rounded up: 101 logical at ratio 1.5 gives 152.
    const QSize logical = size().expandedTo(QSize(1, 1));
    const QSize pixels(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr)));
    cacheSize_ = size();
    cacheDpr_ = dpr;
    cacheSheet_ = state_->sheetColor();
    cacheRevision_ = state_->strokesRevision();
    ++cacheRebuilds_;

    strokes_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    strokes_.setDevicePixelRatio(dpr);
    strokes_.fill(Qt::transparent);
    {
        QPainter p(&strokes_);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF all(QPointF(0, 0), QSizeF(logical));
        for (const CanvasStroke& s : state_->strokes()) {
            CanvasPainter::paintStroke(p, s, all);
        }
    }
    // The background is not kept apart: it is drawn again where it is needed (a part of the
    // sheet composited anew, the part an eraser uncovers), which draws the same pixels there.
    composite_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    composite_.setDevicePixelRatio(dpr);
    composite_.fill(Qt::transparent);
    {
        QPainter p(&composite_);
        CanvasPainter::paintBackground(p, state_->pageType(), cacheSheet_, QSizeF(logical), QRectF(QPointF(0, 0), QSizeF(logical)));
        p.drawImage(QPointF(0, 0), strokes_);
    }
    cacheValid_ = true;
}

QImage CanvasPageArea::backgroundOf(const QRect& logical) const
{
    const QRect device = deviceRect(logical).toAlignedRect();
    QImage part(device.size(), QImage::Format_ARGB32_Premultiplied);
    part.setDevicePixelRatio(cacheDpr_);
    part.fill(Qt::transparent);
    QPainter p(&part);
    // The translation puts the requested logical rectangle at the image's origin.
    p.translate(-QPointF(device.topLeft()) / cacheDpr_);
    CanvasPainter::paintBackground(p, state_->pageType(), cacheSheet_, QSizeF(cacheSize_), QRectF(logical));
    return part;
}

void CanvasPageArea::recomposite(const QRect& logical)
{
    // Clipped to the widget; nothing is done for an area outside it.
    const QRect r = logical & rect();
    if (r.isEmpty()) {
        return;
    }
    const QRectF source = deviceRect(r);
    const QImage behind = backgroundOf(r);
    QPainter p(&composite_);
    // Source mode overwrites the composite there with the background, dropping the old pixels,
    // before the strokes layer is laid on top.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(r), behind, QRectF(QPointF(0, 0), QSizeF(behind.size())));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QRectF(r), strokes_, source);
}

void CanvasPageArea::addCommittedStroke()
{
    // The cache held the strokes before this one: draw just the new one onto it.
    if (!cacheValid_ || cacheSize_ != size() || cacheDpr_ != std::max<qreal>(1.0, devicePixelRatioF()) ||
        cacheSheet_ != state_->sheetColor() ||
        cacheRevision_ + 1 != state_->strokesRevision() || state_->strokes().empty()) {
        invalidateCache();
        update();
        return;
    }
    const CanvasStroke& s = state_->strokes().back();
    {
        QPainter p(&strokes_);
        p.setRenderHint(QPainter::Antialiasing, true);
        CanvasPainter::paintStroke(p, s, QRectF(rect()));
    }
    const QRect bounds = CanvasPainter::strokeBounds(s).toAlignedRect();
    recomposite(bounds);
    // The revision advances only after the strokes layer and composite both hold the stroke.
    cacheRevision_ = state_->strokesRevision();
    // What is on screen already shows the stroke, drawn live; repaint its area from the cache
    // so the two agree to the pixel.
    update(bounds);
}

void CanvasPageArea::sync()
{
    // As wide as the drawing reaches, so that a page drawn in a wider window scrolls sideways
    // instead of being cut off.
    const int reach = int(std::ceil(state_->contentRight())) + kContentMargin;
    // With contentRight() at 500 the minimum width is 500 + kContentMargin; an empty page sets no
    // minimum.
    setMinimumWidth(state_->contentRight() > 0 ? reach : 0);
    const auto& list = state_->stickers();
    // Surplus views are removed from the end, so each remaining view keeps the index its
    // connections captured.
    while (stickers_.size() > list.size()) {
        delete stickers_.back();
        stickers_.pop_back();
    }
    while (stickers_.size() < list.size()) {
        auto* w = new StickerWidget(this);
        const int index = int(stickers_.size());
        // Each view's index is captured by value when it is made, which stays right because views
        // only ever leave from the end.
        connect(w, &StickerWidget::tapped, this, [this, index] { state_->selectSticker(index); });
        connect(w, &StickerWidget::dragged, this, [this, index](QPointF d) { state_->moveSticker(index, d); });
        connect(w, &StickerWidget::deleteRequested, this, [this, index] { state_->deleteSticker(index); });
        stickers_.push_back(w);
        w->show();
    }
    // New views come last among the children, so they stack in list order without raising
    // (raising repaints).
    for (std::size_t i = 0; i < list.size(); ++i) {
        stickers_[i]->setSticker(list[i]);
    }
    // sizePanelShown() means the selected index names a sticker, so indexing the list is within
    // range.
    if (state_->sizePanelShown()) {
        const QSignalBlocker block(sizeSlider_);
        sizeSlider_->setValue(int(std::lround(list[std::size_t(*state_->selectedSticker())].size())));
        sizePanel_->show();
        // Raising keeps the panel above the sticker views, which are its siblings.
        sizePanel_->raise();
        placeSizePanel();
    } else {
        sizePanel_->hide();
    }
}

// The panel sits at the bottom-left, 12 pixels in from each edge.
void CanvasPageArea::placeSizePanel() { sizePanel_->move(12, height() - sizePanel_->height() - 12); }

void CanvasPageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size makes the cached images the wrong size, so they are dropped and rebuilt at the
    // next paint.
    invalidateCache();
    placeSizePanel();
}

void CanvasPageArea::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Palette and style changes can change the colours the background is painted with.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        invalidateCache();
        update();
    }
}

void CanvasPageArea::paintEvent(QPaintEvent* event)
{
    // The cache is brought up to date before any painting reads from it.
    ensureCache();
    QPainter p(this);
    const QRect r = event->rect() & rect();
    if (r.isEmpty()) {
        return;
    }
    const QRectF source = deviceRect(r);
    const std::optional<CanvasStroke>& current = state_->currentStroke();
    // Without a stroke of at least two points, the cached composite is all there is to show.
    if (!current || current->points().size() < 2) {
        p.drawImage(QRectF(r), composite_, source);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!current->isEraser()) {
        // A pen stroke lies on top of everything drawn before it.
        p.drawImage(QRectF(r), composite_, source);
        p.setClipRect(r);
        CanvasPainter::paintStroke(p, *current, QRectF(r));
        return;
    }
    // An eraser clears the strokes' layer only: erase a copy of its repainted part, then lay it
    // over the background.
    QImage layer = strokes_.copy(source.toAlignedRect());
    layer.setDevicePixelRatio(cacheDpr_);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing, true);
        lp.translate(-QPointF(r.topLeft()));
        CanvasPainter::paintStroke(lp, *current, QRectF(r));
    }
    const QImage behind = backgroundOf(r);
    p.drawImage(QRectF(r), behind, QRectF(QPointF(0, 0), QSizeF(behind.size())));
    p.drawImage(QRectF(r), layer, QRectF(QPointF(0, 0), QSizeF(layer.size())));
}

void CanvasPageArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press only records its position; nothing starts until the pointer moves past the slop.
    pressed_ = true;
    panning_ = false;
    pressPos_ = event->position();
}

void CanvasPageArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_) {
        return;
    }
    const QPointF pos = event->position();
    if (!panning_) {
        const double slop = event->source() == Qt::MouseEventNotSynthesized ? kMouseSlop : kTouchSlop;
        if (QLineF(pos, pressPos_).length() <= slop) {
            return;
        }
        panning_ = true;
        // The pan begins at the press position, not the current one, so the stroke includes where
        // it started.
        state_->onPanStart(pressPos_);
    }
    state_->onPanUpdate(pos);
}

void CanvasPageArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases of other buttons are ignored and leave a left-button press in progress.
    if (!pressed_ || event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = false;
    if (panning_) {
        panning_ = false;
        state_->onPanEnd();
    } else {
        // A press that never moved past the slop is a tap at the release position.
        state_->onCanvasTap(event->position());
    }
}

}  // namespace plenora
