#pragma once

#include "platform/ui/icon_loader.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace plenora::platform::ui {

class PressRipple;

// A round button showing one icon: 48 × 48 to press, a 40-pixel circle that lights up under
// the pointer, the icon in the given colour or else the palette's window-text colour.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit IconButton(const QString& iconName, const QString& tooltip = {}, QWidget* parent = nullptr);

    QString iconName() const { return iconName_; }
    void setIconName(const QString& name);
    void setIconColor(std::optional<QColor> color);
    std::optional<QColor> iconColor() const { return color_; }
    // A disc behind the icon (none by default), for an icon colour that would vanish on its ground.
    void setBackdrop(std::optional<QColor> color);
    std::optional<QColor> backdrop() const { return backdrop_; }
    void setIconSize(double size);
    double iconPixelSize() const { return iconSize_; }

    QSize sizeHint() const override { return {48, 48}; }
    QSize minimumSizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString iconName_;
    std::optional<QColor> color_;
    std::optional<QColor> backdrop_;
    double iconSize_ = 22;
    bool hovered_ = false;
    PressRipple* ripple_;
};

}  // namespace plenora::platform::ui
