#pragma once

#include "platform/ui/backdrop_blur.h"

#include <QMarginsF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenora::platform::ui {
class PressRipple;
}

namespace plenora {

struct GlassCardOptions {
    std::optional<QMarginsF> padding;  // none: 16 on every side
    std::function<void()> onTap;
    std::function<void()> onLongPress;
    double borderRadius = 16;
    bool shadow = true;
    bool blur = false;
};

// The translucent card that holds a block of content: the glass fill and border of the theme in
// force with the card's corners, the soft shadow when switched on, and, with the blur switched
// on, a blur of what lies behind it; the whole clipped to its rounded shape. With a tap or a
// long-press handler the card answers presses over its whole area with a ripple; with neither
// it does not react to presses at all (they go on to what lies beneath).
class GlassCard : public QWidget {
    Q_OBJECT
public:
    explicit GlassCard(QWidget* child, GlassCardOptions options = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    const GlassCardOptions& options() const { return options_; }
    QMarginsF padding() const;
    bool isInteractive() const { return bool(options_.onTap) || bool(options_.onLongPress); }
    bool isRippling() const;
    const platform::ui::BackdropBlur& blur() const { return blur_; }

    static constexpr int kLongPressMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* child_;
    GlassCardOptions options_;
    platform::ui::BackdropBlur blur_;
    platform::ui::PressRipple* ripple_ = nullptr;
    QTimer longPress_;
    bool pressed_ = false;
    bool longPressed_ = false;
};

}  // namespace plenora
