/*
 * Shows a savings goal's progress as a thin painted bar stacked over a small label, both fed from
 * one SavingsProgress. setProgress stores the value, passes the fraction to the private Bar and
 * the text to the label. The constructor calls it, so the first paint already shows the given
 * progress.
 */
#include "features/budget/tabs/savings_progress_cell.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

// The bar: a faint rounded track and the mint fill over it.
class SavingsProgressCell::Bar : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(kBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setFraction(double f)
    {
        // Repaints only when the fraction changes.
        if (f != fraction_) {
            fraction_ = f;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Brightness b = platform::ui::brightnessOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track(rect());
        // A radius of half the height gives round ends; with kBarHeight 6 the radius is 3.
        const double r = track.height() / 2;
        p.setBrush(AppColors::withAlpha(AppTypography::mutedText(b), 0.2));
        p.drawRoundedRect(track, r, r);
        // Clamped again at paint time, so a value outside 0..1 never overdraws; width 200 and
        // fraction 0.25 fill 50.
        const double w = track.width() * std::clamp(fraction_, 0.0, 1.0);
        // At zero no fill is drawn, so an empty goal shows only the track.
        if (w > 0) {
            p.setBrush(AppColors::mint);
            p.drawRoundedRect(QRectF(track.left(), track.top(), w, track.height()), r, r);
        }
    }

private:
    double fraction_ = 0;
};

SavingsProgressCell::SavingsProgressCell(const SavingsProgress& progress, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    bar_ = new Bar(this);
    // The font comes from a brightness callback so it follows the theme, at size 10.
    label_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodySmall(b).withSize(10); }, this);
    column->addWidget(bar_);
    column->addWidget(label_);
    setProgress(progress);
}

void SavingsProgressCell::setProgress(const SavingsProgress& progress)
{
    progress_ = progress;
    bar_->setFraction(progress.fraction);
    label_->setText(progress.text);
}

// Returns what the label currently shows, which setProgress set from the progress text.
QString SavingsProgressCell::text() const { return label_->text(); }

}  // namespace plenora
