/*
 * Reads and writes the JSON form of a canvas page. Lookup helpers treat a missing or null key as
 * "use the fallback" and a present value of the wrong kind as an error thrown through wrongKind.
 * Stroke and sticker parsers build on these helpers, and readCanvasContent catches the first error
 * so that whatever was read before it survives. Writing builds ordered objects that
 * encodeCanvasContent dumps as compact text, and argbOf and colorOfArgb convert between QColor and
 * the stored 32-bit ARGB integers.
 */
#include "features/canvas/canvas_models.h"

#include "platform/system/bounded_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plenora {

using platform::OrderedJson;

namespace {

// Every wrong-kind path ends here, with a message naming the key, e.g. "canvas content: width".
// colorOr falls off its end after calling it, which is sound only because this never returns.
[[noreturn]] void wrongKind(const char* what) { throw CanvasFormatError(std::string("canvas content: ") + what); }

// The value of a key, or null when it is missing.
const OrderedJson& field(const OrderedJson& object, const char* key)
{
    // A static null lets a reference be returned for a missing key without it dangling.
    static const OrderedJson null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

// A missing or null key gives the fallback, but a present non-number such as "width": "3" throws
// rather than falling back.
double numberOr(const OrderedJson& object, const char* key, double fallback)
{
    const OrderedJson& v = field(object, key);
    if (v.is_null()) {
        return fallback;
    }
    if (!v.is_number()) {
        wrongKind(key);
    }
    return v.get<double>();
}

// Unlike numberOr, a missing key throws too, since null is not a number.
double requiredNumber(const OrderedJson& object, const char* key)
{
    const OrderedJson& v = field(object, key);
    if (!v.is_number()) {
        wrongKind(key);
    }
    return v.get<double>();
}

// An integer colour: the low 32 bits, as an ARGB integer is read.
QRgb colorOr(const OrderedJson& object, const char* key, QRgb fallback)
{
    const OrderedJson& v = field(object, key);
    if (v.is_null()) {
        return fallback;
    }
    // The unsigned branch takes stored colours such as 4294967295, giving 0xFFFFFFFF. A signed
    // value like -1 reaches the next branch and masks to the same 0xFFFFFFFF, while a float
    // throws.
    if (v.is_number_unsigned()) {
        return static_cast<QRgb>(v.get<std::uint64_t>() & 0xFFFFFFFFu);
    }
    if (v.is_number_integer()) {
        return static_cast<QRgb>(static_cast<std::uint64_t>(v.get<std::int64_t>()) & 0xFFFFFFFFu);
    }
    wrongKind(key);
}

// Callers here use it only for the check and ignore the returned value.
const OrderedJson& objectOf(const OrderedJson& v, const char* what)
{
    if (!v.is_object()) {
        wrongKind(what);
    }
    return v;
}

}  // namespace

// The stroke is left unchanged and the copy holds every point plus one, so each call costs the
// full list.
CanvasStroke CanvasStroke::withPoint(QPointF p) const
{
    std::vector<QPointF> next;
    next.reserve(points_.size() + 1);
    next.insert(next.end(), points_.begin(), points_.end());
    next.push_back(p);
    return {std::move(next), color_, width_, isEraser_};
}

OrderedJson CanvasStroke::toJson() const
{
    OrderedJson points = OrderedJson::array();
    for (const QPointF& p : points_) {
        OrderedJson point = OrderedJson::object();
        point["x"] = p.x();
        point["y"] = p.y();
        points.push_back(std::move(point));
    }
    OrderedJson out = OrderedJson::object();
    out["points"] = std::move(points);
    // Writing unsigned keeps an opaque colour's high alpha bit from turning the stored number
    // negative.
    out["color"] = static_cast<std::uint32_t>(color_);
    out["width"] = width_;
    out["isEraser"] = isEraser_;
    return out;
}

CanvasStroke CanvasStroke::fromJson(const OrderedJson& json)
{
    // "points" may be absent, giving an empty stroke, but each point needs both "x" and "y", and a
    // point without one throws.
    objectOf(json, "stroke");
    std::vector<QPointF> points;
    const OrderedJson& list = field(json, "points");
    if (!list.is_null()) {
        if (!list.is_array()) {
            wrongKind("points");
        }
        points.reserve(list.size());
        for (const OrderedJson& p : list) {
            objectOf(p, "point");
            points.emplace_back(requiredNumber(p, "x"), requiredNumber(p, "y"));
        }
    }
    const QRgb color = colorOr(json, "color", kCanvasInk);
    const double width = numberOr(json, "width", 3);
    bool eraser = false;
    const OrderedJson& e = field(json, "isEraser");
    if (!e.is_null()) {
        if (!e.is_boolean()) {
            wrongKind("isEraser");
        }
        eraser = e.get<bool>();
    }
    return {std::move(points), color, width, eraser};
}

OrderedJson CanvasSticker::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["x"] = x_;
    out["y"] = y_;
    out["source"] = source_.toStdString();
    out["size"] = size_;
    out["rotation"] = rotation_;
    return out;
}

CanvasSticker CanvasSticker::fromJson(const OrderedJson& json)
{
    objectOf(json, "sticker");
    const double x = requiredNumber(json, "x");
    const double y = requiredNumber(json, "y");
    // The same default source as the class uses when "source" is missing.
    QString source = QStringLiteral("😊");
    const OrderedJson& s = field(json, "source");
    if (!s.is_null()) {
        if (!s.is_string()) {
            wrongKind("source");
        }
        source = QString::fromStdString(s.get<std::string>());
    }
    const double size = numberOr(json, "size", 48);
    const double rotation = numberOr(json, "rotation", 0);
    return {x, y, std::move(source), size, rotation};
}

QString toString(CanvasTool tool)
{
    switch (tool) {
    case CanvasTool::pen:
        return QStringLiteral("CanvasTool.pen");
    case CanvasTool::eraser:
        return QStringLiteral("CanvasTool.eraser");
    case CanvasTool::sticker:
        return QStringLiteral("CanvasTool.sticker");
    case CanvasTool::select:
        return QStringLiteral("CanvasTool.select");
    }
    // Reached only for a value outside the four enumerators, which gives an empty string.
    return {};
}

CanvasReadResult readCanvasContent(const QString& text)
{
    CanvasReadResult result;
    // A text that fails to parse, or parses to a non-object, returns isObject false with default
    // content.
    const OrderedJson decoded = platform::parseJson(text.toStdString());
    if (decoded.is_discarded() || !decoded.is_object()) {
        return result;
    }
    result.isObject = true;
    CanvasContent& c = result.content;
    // Strokes are read before stickers and stickers before the sheet colour, so one bad stroke
    // also leaves the stickers empty and the sheet cream. For example, strokes [good,
    // {"width":"x"}] give one stroke and nothing else.
    try {
        const OrderedJson& strokes = field(decoded, "strokes");
        if (!strokes.is_null()) {
            if (!strokes.is_array()) {
                wrongKind("strokes");
            }
            for (const OrderedJson& s : strokes) {
                c.strokes.push_back(CanvasStroke::fromJson(s));
            }
        }
        const OrderedJson& stickers = field(decoded, "stickers");
        if (!stickers.is_null()) {
            if (!stickers.is_array()) {
                wrongKind("stickers");
            }
            for (const OrderedJson& s : stickers) {
                c.stickers.push_back(CanvasSticker::fromJson(s));
            }
        }
        c.backgroundColor = colorOr(decoded, "backgroundColor", kCanvasCream);
    } catch (const std::exception&) {
        // What was read stays; the rest keeps its defaults.
    }
    return result;
}

OrderedJson canvasContentJson(const CanvasContent& content)
{
    OrderedJson strokes = OrderedJson::array();
    for (const CanvasStroke& s : content.strokes) {
        strokes.push_back(s.toJson());
    }
    OrderedJson stickers = OrderedJson::array();
    for (const CanvasSticker& s : content.stickers) {
        stickers.push_back(s.toJson());
    }
    OrderedJson out = OrderedJson::object();
    out["strokes"] = std::move(strokes);
    out["stickers"] = std::move(stickers);
    // Cast for the same reason as the stroke colour, so readers take it through colorOr's unsigned
    // branch.
    out["backgroundColor"] = static_cast<std::uint32_t>(content.backgroundColor);
    return out;
}

QString encodeCanvasContent(const CanvasContent& content)
{
    return QString::fromStdString(canvasContentJson(content).dump());
}

QRgb argbOf(const QColor& color)
{
    // Each channel is clamped to 0..1, scaled and rounded, so 0.5 becomes 127.5 and then 128.
    const auto channel = [](float v) { return static_cast<QRgb>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const QColor c = color.toRgb();
    // Alpha goes in the top byte, so opaque red (1, 1, 0, 0) packs to 0xFFFF0000.
    return channel(c.alphaF()) << 24 | channel(c.redF()) << 16 | channel(c.greenF()) << 8 | channel(c.blueF());
}

// fromRgba reads the same layout, so an 8-bit colour survives argbOf followed by this.
QColor colorOfArgb(QRgb argb) { return QColor::fromRgba(argb); }

}  // namespace plenora
