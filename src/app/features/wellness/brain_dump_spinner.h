#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace plenora {

// The progress indicator the brain-dump views show, centred, while the stored text is read: a
// turning lavender arc. It turns only while it is visible.
class BrainDumpSpinner : public QWidget {
    Q_OBJECT
public:
    explicit BrainDumpSpinner(QWidget* parent = nullptr);

    bool isSpinning() const { return spin_.state() == QAbstractAnimation::Running; }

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
