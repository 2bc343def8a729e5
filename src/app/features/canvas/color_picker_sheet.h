#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace plenora {

class CanvasSearchField;

// A colour of the palette sheet, by its Spanish name.
struct NamedColor {
    QString name;
    QRgb color;
};

// The 30 named colours, in their order ("rosa" first, "chocolate" last).
const std::vector<NamedColor>& namedColors();
// The named colours whose name holds the trimmed, lower-cased text (all of them for none).
std::vector<NamedColor> filterNamedColors(const QString& text);
// "#" and the colour's red, green and blue as six upper-case hexadecimal digits.
QString colorHexLabel(const QColor& color);

// An HSV colour field: a saturation/value area (300 wide, 70 % as high) over a hue slider,
// without alpha, labels or hex input; the thumbs show the colour.
class HsvColorField : public QWidget {
    Q_OBJECT
public:
    explicit HsvColorField(QWidget* parent = nullptr);

    QColor color() const;
    // Shows a colour (no signal).
    void setColor(const QColor& color);
    QRect areaRect() const;
    QRect hueRect() const;
    QSize sizeHint() const override;

    static constexpr int kWidth = 300;
    static constexpr int kHueHeight = 22;
    static constexpr int kGap = 14;

signals:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pickAt(QPoint p);

    double hue_ = 0;  // 0..1
    double saturation_ = 0;
    double value_ = 0;
    enum class Drag { none, area, hue } drag_ = Drag::none;
};

// A chip of a named colour: a small disc and the name.
class NamedColorChip : public QAbstractButton {
    Q_OBJECT
public:
    NamedColorChip(const NamedColor& color, QWidget* parent = nullptr);
    const NamedColor& namedColor() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NamedColor color_;
};

// The palette sheet: title, search, chips of the matching named colours, the HSV field and a
// bottom row with the current colour, its label and "Usar color".
class ColorPickerSheet : public QWidget {
    Q_OBJECT
public:
    explicit ColorPickerSheet(const QColor& start, QWidget* parent = nullptr);

    QColor currentColor() const { return current_; }
    void setCurrentColor(const QColor& color);

    CanvasSearchField* searchField() const { return search_; }
    QScrollArea* chipRow() const { return chipRow_; }
    QList<NamedColorChip*> chips() const;
    HsvColorField* hsvField() const { return hsv_; }
    QLabel* hexLabel() const { return hex_; }
    QPushButton* useButton() const { return use_; }

    static constexpr double kInitialHeight = 0.65;
    static constexpr double kMinHeight = 0.25;
    static constexpr double kMaxHeight = 0.9;

private:
    void refreshChips();
    void showCurrent();

    QColor current_;
    CanvasSearchField* search_;
    QScrollArea* chipRow_;
    QWidget* chipHolder_;
    HsvColorField* hsv_;
    QWidget* disc_;
    QLabel* hex_;
    QPushButton* use_;
};

// Opens the palette sheet over the window of `context` with a starting colour; gives the
// confirmed colour, or none when the sheet was closed without "Usar color".
QCoro::Task<std::optional<QColor>> showColorPickerSheet(QWidget* context, QColor start);

}  // namespace plenora
