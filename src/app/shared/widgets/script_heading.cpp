/*
 * Builds a heading column: a private title widget that paints one line in the script style at the
 * requested size, then 8 of space, then a wrapping subtitle label. The setters keep the stored
 * strings and the views in step. An optional entrance effect on the title counts how often it has
 * started.
 */
#include "shared/widgets/script_heading.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/text_line.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

namespace {

// The title line, painted in the script style with its line height.
class ScriptTitle : public QWidget {
public:
    ScriptTitle(const QString& text, double size, QWidget* parent) : QWidget(parent), text_(text), size_(size)
    {
        // The title's height is fixed to its line, and its width follows the layout.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(text);
    }

    void setText(const QString& text)
    {
        text_ = text;
        setAccessibleName(text);
        // A new text changes the measured width, so the layout is asked to measure again.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const auto line = platform::ui::measureTextLine(text_, style());
        return QSize(static_cast<int>(std::ceil(line.width)), static_cast<int>(std::ceil(line.height)));
    }
    // A width of 0 lets a narrow layout squeeze the line, while its height never drops.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        platform::ui::paintTextLine(p, QRectF(rect()), text_, style(), Qt::AlignLeft, true);
    }

private:
    // Read on each measure and paint, so a brightness change picks up the matching style.
    TextStyle style() const { return AppTypography::scriptDisplay(platform::ui::brightnessOf(this), size_); }

    QString text_;
    double size_;
};

}  // namespace

ScriptHeading::ScriptHeading(const QString& title, const QString& subtitle, double titleSize, bool entrance,
                             QWidget* parent)
    : QWidget(parent), title_(title), subtitle_(subtitle), titleSize_(titleSize)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleView_ = new ScriptTitle(title, titleSize, this);
    subtitleView_ = new ThemedLabel(subtitle, [](Brightness b) { return AppTypography::bodyMedium(b); }, this);
    subtitleView_->setWordWrap(true);
    column->addWidget(titleView_);
    column->addSpacing(8);
    column->addWidget(subtitleView_);
    if (entrance) {
        auto* effect = platform::ui::EntranceEffect::install(titleView_);
        connect(effect, &platform::ui::EntranceEffect::started, this, [this] { ++entrances_; });
        // A start during install came before the connection existed, so it is counted here.
        if (effect->hasStarted()) {
            ++entrances_;
        }
    }
}

void ScriptHeading::setTitle(const QString& title)
{
    title_ = title;
    // The cast holds because the constructor always makes titleView_ a ScriptTitle.
    static_cast<ScriptTitle*>(titleView_)->setText(title);
}

void ScriptHeading::setSubtitle(const QString& subtitle)
{
    subtitle_ = subtitle;
    subtitleView_->setText(subtitle);
}

}  // namespace plenora
