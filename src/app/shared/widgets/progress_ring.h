#pragma once

#include "platform/ui/value_transition.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace plenora {

// A circular progress ring of a given size with, in its middle, the percentage (when switched
// on) above a short label. The ring's arc moves to a new progress over 300 ms with ease-out:
// from 0 when first shown, from where it stands when the progress changes later. The
// percentage shows the new value at once.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(double progress, double size, QColor color, const QString& label, bool showPercentage = true,
                 double strokeWidth = 6, QWidget* parent = nullptr);

    double progress() const { return progress_; }
    void setProgress(double progress);
    // The arc stands at the progress from the first show on, without moving there from 0.
    void skipFirstFill();
    double ringSize() const { return size_; }
    QString label() const { return label_; }
    QColor color() const { return color_; }

    // The value the arc is drawn with now.
    double paintedValue() const { return painted_.value(); }
    double animationStart() const { return painted_.startValue(); }
    bool isAnimating() const { return painted_.isRunning(); }
    QString percentageText() const { return percentText(progress_); }

    // progress clamped to 0..1.
    static double clampProgress(double p);
    // The whole number nearest to p × 100 (halves up) and "%", p clamped first.
    static QString percentText(double p);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double progress_;
    double size_;
    QColor color_;
    QString label_;
    bool showPercentage_;
    double strokeWidth_;
    platform::ui::ValueTransition painted_;
    bool shown_ = false;
};

}  // namespace plenora
