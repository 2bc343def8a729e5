/*
 * Implements the colour palette sheet: a searchable table of named colours shown as chips, an HSV
 * field for free picking, and a bottom row with the current colour and its hex label. current_ is
 * the one shared value. A chip click goes through setCurrentColor, which also moves the HSV
 * thumbs; a drag in the HSV field sets current_ through colorPicked without feeding back into the
 * field. Typing in the search rebuilds the chip row, and "Usar color" ends the bottom sheet with
 * current_, which showColorPickerSheet returns.
 */
#include "features/canvas/color_picker_sheet.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/canvas/canvas_focus_ring.h"
#include "features/canvas/canvas_search_field.h"
#include "platform/ui/bottom_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

const std::vector<NamedColor>& namedColors()
{
    // A function-local static, built on the first call and shared afterwards; the filter and the
    // chips all read from it.
    static const std::vector<NamedColor> table{
        {"rosa", 0xFFFFB6C1},     {"lavanda", 0xFFE6E6FA}, {"menta", 0xFF98D8C8},   {"durazno", 0xFFFFDAB9},
        {"mantequilla", 0xFFFFF2CC}, {"coral", 0xFFFF7F7F}, {"turquesa", 0xFF40E0D0}, {"lila", 0xFFC8A2C8},
        {"crema", 0xFFFFFDD0},    {"negro", 0xFF2D2A32},   {"blanco", 0xFFFFFFFF},  {"rojo", 0xFFE53935},
        {"naranja", 0xFFFF9800},  {"amarillo", 0xFFFFEB3B}, {"verde", 0xFF4CAF50},  {"azul", 0xFF2196F3},
        {"morado", 0xFF9C27B0},   {"gris", 0xFF9E9E9E},    {"marino", 0xFF1A237E},  {"vino", 0xFF880E4F},
        {"oliva", 0xFF827717},    {"salmon", 0xFFFF8A80},  {"cyan", 0xFF00BCD4},    {"magenta", 0xFFE91E63},
        {"beige", 0xFFF5F5DC},    {"ocre", 0xFFCC7722},    {"esmeralda", 0xFF50C878}, {"cielo", 0xFF87CEEB},
        {"fucsia", 0xFFFF00FF},   {"chocolate", 0xFF7B3F00},
    };
    return table;
}

std::vector<NamedColor> filterNamedColors(const QString& text)
{
    const QString q = text.trimmed().toLower();
    std::vector<NamedColor> out;
    for (const NamedColor& c : namedColors()) {
        // A plain substring test on the query; "  ROS " becomes "ros" and matches "rosa". Every
        // name in the table is lower case, so the query's case never matters.
        if (q.isEmpty() || c.name.contains(q)) {
            out.push_back(c);
        }
    }
    return out;
}

QString colorHexLabel(const QColor& color)
{
    // Masks off alpha so only red, green and blue print, zero-padded to six digits; QColor(255, 0,
    // 10) gives "#FF000A".
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// --- HSV field --------------------------------------------------------------------------------

HsvColorField::HsvColorField(QWidget* parent) : QWidget(parent)
{
    // Fixed to its size hint, so no layout can stretch it away from the rectangles computed below.
    setFixedSize(sizeHint());
    setCursor(Qt::CrossCursor);
}

// Height is the area (300 × 7 / 10 = 210), the 14 gap and the 22 hue strip: 246.
QSize HsvColorField::sizeHint() const { return {kWidth, kWidth * 7 / 10 + kGap + kHueHeight}; }

QRect HsvColorField::areaRect() const { return {0, 0, kWidth, kWidth * 7 / 10}; }

// The hue strip begins after the area's last row plus the gap: y = 209 + 1 + 14 = 224.
QRect HsvColorField::hueRect() const { return {0, areaRect().bottom() + 1 + kGap, kWidth, kHueHeight}; }

QColor HsvColorField::color() const { return QColor::fromHsvF(float(hue_), float(saturation_), float(value_)); }

void HsvColorField::setColor(const QColor& color)
{
    const QColor hsv = color.toHsv();
    // Greys, black and white report a hue of −1; the old hue is kept then, so the slider doesn't
    // jump to its start.
    if (hsv.hsvHueF() >= 0) {
        hue_ = hsv.hsvHueF();
    }
    saturation_ = hsv.hsvSaturationF();
    value_ = hsv.valueF();
    // Emits no colorPicked, so setCurrentColor can call this without looping back into current_.
    update();
}

void HsvColorField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(areaRect());
    // The area is two layers: white to the full hue from left to right, then transparent to black
    // from top to bottom, so x reads as saturation and y as inverse value.
    QLinearGradient across(area.topLeft(), area.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(float(hue_), 1, 1));
    p.fillRect(area, across);
    QLinearGradient down(area.topLeft(), area.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(0, 0, 0, 255));
    p.fillRect(area, down);

    const QRectF hue(hueRect());
    QLinearGradient hues(hue.topLeft(), hue.topRight());
    for (int i = 0; i <= 6; ++i) {
        // The last stop, at i = 6, uses hue 0.9999 rather than 1, the same cap pickAt puts on the
        // hue.
        hues.setColorAt(i / 6.0, QColor::fromHsvF(float(std::min(i / 6.0, 0.9999)), 1, 1));
    }
    QPainterPath track;
    // The track is inset 4 pixels top and bottom, so the 10-radius thumb overhangs it.
    track.addRoundedRect(hue.adjusted(0, 4, 0, -4), 7, 7);
    p.fillPath(track, hues);

    // The thumbs, filled with what they pick.
    const QPointF areaThumb(area.left() + saturation_ * area.width(), area.top() + (1 - value_) * area.height());
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(color());
    p.drawEllipse(areaThumb, 8, 8);
    const QPointF hueThumb(hue.left() + hue_ * hue.width(), hue.center().y());
    p.setBrush(QColor::fromHsvF(float(hue_), 1, 1));
    p.drawEllipse(hueThumb, 10, 10);
}

void HsvColorField::pickAt(QPoint pos)
{
    // Nothing changes unless a press began a drag on the area or the hue strip.
    if (drag_ == Drag::area) {
        const QRect a = areaRect();
        // Points outside the area are clamped, so dragging past an edge pins the thumb there.
        // Example: x = 150 in the 300-wide area gives saturation 0.5.
        saturation_ = std::clamp(double(pos.x() - a.left()) / a.width(), 0.0, 1.0);
        value_ = 1 - std::clamp(double(pos.y() - a.top()) / a.height(), 0.0, 1.0);
    } else if (drag_ == Drag::hue) {
        const QRect h = hueRect();
        hue_ = std::clamp(double(pos.x() - h.left()) / h.width(), 0.0, 0.9999);
    } else {
        return;
    }
    update();
    // Emitted on every press, move and release during a drag, not only when it ends.
    emit colorPicked(color());
}

void HsvColorField::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (areaRect().contains(pos)) {
        drag_ = Drag::area;
    } else if (hueRect().adjusted(-10, -6, 10, 6).contains(pos)) {
        drag_ = Drag::hue;
    } else {
        drag_ = Drag::none;
        // Ignoring the press passes it on to the parent.
        event->ignore();
        return;
    }
    pickAt(pos);
}

void HsvColorField::mouseMoveEvent(QMouseEvent* event) { pickAt(event->position().toPoint()); }

void HsvColorField::mouseReleaseEvent(QMouseEvent* event)
{
    // The release point is applied once more before the drag ends.
    pickAt(event->position().toPoint());
    drag_ = Drag::none;
}

// --- chips ------------------------------------------------------------------------------------

NamedColorChip::NamedColorChip(const NamedColor& color, QWidget* parent) : QAbstractButton(parent), color_(color)
{
    setCursor(Qt::PointingHandCursor);
    setText(color.name);
    setFixedSize(sizeHint());
}

QSize NamedColorChip::sizeHint() const
{
    const QFontMetrics fm(AppTypography::labelMedium(Brightness::light).font());
    // Width is 12 padding, a 16 disc, an 8 gap, the text and 14 padding, always measured with the
    // light style's font.
    return {12 + 16 + 8 + fm.horizontalAdvance(color_.name) + 14, 34};
}

void NamedColorChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    // A pressed or hovered chip gets a lavender wash; otherwise it gets the theme's glass overlay.
    p.fillPath(pill, isDown() || underMouse() ? AppColors::withAlpha(AppColors::lavender, 0.45)
                                               : AppColors::glassOverlay(b));
    p.setPen(QPen(AppColors::glassBorder(b), 1));
    p.drawPath(pill);
    p.setPen(QPen(canvasDiscOutline(this), 1));
    p.setBrush(QColor::fromRgba(color_.color));
    // The disc centre at x = 20 is the 12 padding plus the 8 radius; the text starts at 36 = 12 +
    // 16 + 8.
    p.drawEllipse(QPointF(12 + 8, height() / 2.0), 8, 8);
    const TextStyle style = AppTypography::labelMedium(b);
    p.setFont(style.font());
    p.setPen(style.color);
    p.drawText(QRect(36, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignLeft, color_.name);
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0 - 1, height() / 2.0 - 1);
    paintCanvasFocusRing(p, this, ring);
}

// --- sheet ------------------------------------------------------------------------------------

namespace {
// A disc of the current colour.
class ColorDisc : public QWidget {
public:
    // Keeps the sheet rather than a colour, so each repaint reads the sheet's current colour;
    // showCurrent calls update for that.
    explicit ColorDisc(const ColorPickerSheet* sheet) : sheet_(sheet) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(canvasDiscOutline(this), 1));
        p.setBrush(sheet_->currentColor());
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    const ColorPickerSheet* sheet_;
};
}  // namespace

ColorPickerSheet::ColorPickerSheet(const QColor& start, QWidget* parent) : QWidget(parent), current_(start)
{
    setObjectName(QStringLiteral("ColorPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 16);
    column->setSpacing(12);
    column->addWidget(new ThemedLabel(QStringLiteral("Paleta de colores"), &AppTypography::titleLarge));
    search_ = new CanvasSearchField(QStringLiteral("Buscar color (rosa, menta, azul…)"));
    column->addWidget(search_);

    chipHolder_ = new QWidget();
    auto* chips = new QHBoxLayout(chipHolder_);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    chipRow_ = new QScrollArea();
    chipRow_->setObjectName(QStringLiteral("colorChipRow"));
    chipRow_->setFrameShape(QFrame::NoFrame);
    // Resizable, so the holder fills the row's height, and a row of chips wider than the sheet
    // scrolls sideways.
    chipRow_->setWidgetResizable(true);
    chipRow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipRow_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipRow_->setFixedHeight(48);
    chipRow_->setFocusPolicy(Qt::NoFocus);  // Tab goes to the chips, not to their row
    chipRow_->setWidget(chipHolder_);
    chipRow_->viewport()->setAutoFillBackground(false);
    chipHolder_->setAutoFillBackground(false);

    // The chips and the colour field scroll between the search field and the bottom row when
    // the sheet is too low to hold them, so nothing overlaps and "Usar color" stays in reach.
    auto* middle = new QWidget();
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->setSpacing(12);
    middleColumn->addWidget(chipRow_);
    hsv_ = new HsvColorField();
    hsv_->setColor(start);
    middleColumn->addWidget(hsv_, 0, Qt::AlignHCenter);
    middleColumn->addStretch(1);
    auto* middleScroll = new QScrollArea();
    middleScroll->setObjectName(QStringLiteral("colorSheetBody"));
    middleScroll->setFrameShape(QFrame::NoFrame);
    middleScroll->setWidgetResizable(true);
    middleScroll->setFocusPolicy(Qt::NoFocus);
    middleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    middleScroll->setWidget(middle);
    middleScroll->viewport()->setAutoFillBackground(false);
    middle->setAutoFillBackground(false);  // after setWidget, which turns it on
    column->addWidget(middleScroll, 1);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(12);
    disc_ = new ColorDisc(this);
    bottom->addWidget(disc_);
    hex_ = new ThemedLabel(QString(), &AppTypography::labelLarge);
    hex_->setObjectName(QStringLiteral("colorHexLabel"));
    bottom->addWidget(hex_, 1);
    use_ = new QPushButton(QStringLiteral("Usar color"));
    use_->setProperty("kind", QStringLiteral("filled"));
    use_->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(use_);
    column->addLayout(bottom);

    // Rebuilds on every keystroke; refreshChips reads the text back from the edit, so the signal's
    // argument is not used.
    connect(search_, &CanvasSearchField::textChanged, this, [this] { refreshChips(); });
    connect(hsv_, &HsvColorField::colorPicked, this, [this](const QColor& c) {
        // A drag sets current_ directly rather than through setCurrentColor, which would push the
        // same colour back into the field.
        current_ = c;
        showCurrent();
    });
    // Ends the sheet with current_ as its result, which showColorPickerSheet reads back as a
    // QColor.
    connect(use_, &QPushButton::clicked, this, [this] { platform::ui::BottomSheet::done(this, current_); });
    // Builds the chips and the hex label for the start colour; the HSV field already got it above.
    refreshChips();
    showCurrent();
}

QList<NamedColorChip*> ColorPickerSheet::chips() const
{
    // Finds direct children only, so just the chips parented to the holder are returned.
    return chipHolder_->findChildren<NamedColorChip*>(Qt::FindDirectChildrenOnly);
}

void ColorPickerSheet::setCurrentColor(const QColor& color)
{
    current_ = color;
    hsv_->setColor(color);
    showCurrent();
}

void ColorPickerSheet::refreshChips()
{
    // Deleting a chip removes it from the layout; the loop after frees whatever is left, such as
    // the trailing stretch, so stretches don't pile up across refreshes.
    for (NamedColorChip* chip : chips()) {
        delete chip;
    }
    auto* row = static_cast<QHBoxLayout*>(chipHolder_->layout());
    while (row->count() > 0) {
        delete row->takeAt(0);
    }
    const std::vector<NamedColor> matching = filterNamedColors(search_->edit()->text());
    for (const NamedColor& c : matching) {
        auto* chip = new NamedColorChip(c, chipHolder_);
        // The value is copied into the handler, because matching, and c with it, goes out of scope
        // when this method returns.
        const QRgb rgb = c.color;
        connect(chip, &QAbstractButton::clicked, this, [this, rgb] { setCurrentColor(QColor::fromRgba(rgb)); });
        row->addWidget(chip);
    }
    row->addStretch(1);
    // With no match, for example a search for "xyz", the whole chip row hides.
    chipRow_->setVisible(!matching.empty());
}

void ColorPickerSheet::showCurrent()
{
    hex_->setText(colorHexLabel(current_));
    // The disc paints from current_ itself, so it only needs a repaint.
    disc_->update();
}

QCoro::Task<std::optional<QColor>> showColorPickerSheet(QWidget* context, QColor start)
{
    auto* sheet = new ColorPickerSheet(start);
    const platform::ui::SheetExtents extents{ColorPickerSheet::kInitialHeight, ColorPickerSheet::kMinHeight,
                                             ColorPickerSheet::kMaxHeight};
    const platform::ui::ModalResult result = co_await platform::ui::BottomSheet::show(context, sheet, extents);
    // A sheet closed without a result, or with a result that isn't a QColor, gives none.
    if (!result || !result->canConvert<QColor>()) {
        co_return std::nullopt;
    }
    co_return result->value<QColor>();
}

}  // namespace plenora
