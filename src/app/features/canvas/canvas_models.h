#pragma once
// The drawing of a canvas page: strokes and stickers over a coloured sheet, and the JSON text a
// page keeps them in (the "content" column of canvas_pages).

#include <QColor>
#include <QPointF>
#include <QString>

#include "platform/system/ordered_json.h"

#include <stdexcept>
#include <vector>

namespace plenora {

// A value of the wrong kind in stored content; reading stops there.
struct CanvasFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Colours are kept as 32-bit ARGB, alpha in the top byte, as the content stores them.
inline constexpr QRgb kCanvasInk = 0xFF2D2A32;
inline constexpr QRgb kCanvasCream = 0xFFFAF7F2;
inline constexpr QRgb kCanvasTransparent = 0x00000000;

// One stroke: the points it runs through, its colour and width; an eraser stroke clears.
class CanvasStroke {
public:
    CanvasStroke() = default;
    CanvasStroke(std::vector<QPointF> points, QRgb color, double width, bool isEraser)
        : points_(std::move(points)), color_(color), width_(width), isEraser_(isEraser)
    {
    }

    const std::vector<QPointF>& points() const { return points_; }
    QRgb color() const { return color_; }
    double width() const { return width_; }
    bool isEraser() const { return isEraser_; }

    // A new stroke with the point appended (the point list is copied).
    CanvasStroke withPoint(QPointF p) const;

    platform::OrderedJson toJson() const;
    // Throws CanvasFormatError on a value of the wrong kind.
    static CanvasStroke fromJson(const platform::OrderedJson& json);

    bool operator==(const CanvasStroke&) const = default;

private:
    std::vector<QPointF> points_;
    QRgb color_ = kCanvasInk;
    double width_ = 3;
    bool isEraser_ = false;
};

// One placed sticker: its centre, its source text, the side of its box and its turn (radians).
class CanvasSticker {
public:
    CanvasSticker() = default;
    CanvasSticker(double x, double y, QString source, double size, double rotation)
        : x_(x), y_(y), source_(std::move(source)), size_(size), rotation_(rotation)
    {
    }

    double x() const { return x_; }
    double y() const { return y_; }
    QPointF center() const { return {x_, y_}; }
    const QString& source() const { return source_; }
    double size() const { return size_; }
    double rotation() const { return rotation_; }

    CanvasSticker movedTo(QPointF p) const { return {p.x(), p.y(), source_, size_, rotation_}; }
    CanvasSticker withSize(double size) const { return {x_, y_, source_, size, rotation_}; }

    platform::OrderedJson toJson() const;
    // Throws CanvasFormatError on a value of the wrong kind (also a missing "x" or "y").
    static CanvasSticker fromJson(const platform::OrderedJson& json);

    bool operator==(const CanvasSticker&) const = default;

private:
    double x_ = 0;
    double y_ = 0;
    QString source_ = QStringLiteral("😊");
    double size_ = 48;
    double rotation_ = 0;
};

// The editor's tool; view state only, never stored.
enum class CanvasTool { pen, eraser, sticker, select };
// "CanvasTool.pen" and so on.
QString toString(CanvasTool tool);

// What a page's content holds.
struct CanvasContent {
    std::vector<CanvasStroke> strokes;
    std::vector<CanvasSticker> stickers;
    QRgb backgroundColor = kCanvasCream;
    bool operator==(const CanvasContent&) const = default;
};

// The result of reading a stored content text.
struct CanvasReadResult {
    // True when the text decoded to a JSON object (the page then takes the row's title).
    bool isObject = false;
    // What was read before the first value of the wrong kind; defaults for the rest.
    CanvasContent content;
};

// Reads a content text: strokes one by one, then stickers, then the sheet colour; a value of the
// wrong kind ends reading, keeping what was read. Text that is not a JSON object reads as
// nothing. Never throws.
CanvasReadResult readCanvasContent(const QString& text);
// The content object, keys "strokes", "stickers", "backgroundColor" in this order.
platform::OrderedJson canvasContentJson(const CanvasContent& content);
// Compact JSON text of the content object.
QString encodeCanvasContent(const CanvasContent& content);

// ARGB from a colour with each channel × 255, rounded; and back.
QRgb argbOf(const QColor& color);
QColor colorOfArgb(QRgb argb);

}  // namespace plenora
