#pragma once

#include <QWidget>

#include <chrono>

namespace plenora::platform::ui {

// A still picture of a window as it looked, laid over it and faded out, so that a change that
// repaints the whole window at once (a new theme) blends in over the duration instead.
class CrossFade : public QWidget {
    Q_OBJECT
public:
    // Starts a fade over `window` from its present look; the overlay deletes itself when done.
    // Nothing happens for a hidden window.
    static CrossFade* start(QWidget* window, std::chrono::milliseconds duration);

    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CrossFade(QWidget* window, QPixmap picture);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPixmap picture_;
    double opacity_ = 1.0;
};

}  // namespace plenora::platform::ui
