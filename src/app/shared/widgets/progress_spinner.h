#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace plenora {

// The progress indicator of a view that waits for its data: a turning lavender arc of kSize,
// centred in the widget. It turns only while it is visible.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget* parent = nullptr);

    bool isSpinning() const { return spin_.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override { return QSize(kSize, kSize); }

    static constexpr int kSize = 36;
    static constexpr double kStroke = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation spin_;
};

}  // namespace plenora
