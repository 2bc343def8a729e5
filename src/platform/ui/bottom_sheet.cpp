/*
 * Drives the sheet with two transitions that both feed layoutPanel(). fraction_ sets the panel
 * height as a share of the overlay's height, and entry_ sets both the scrim opacity and how far
 * the panel has risen. A filter on the panel turns left-button press, move and release into a drag
 * of the fraction. On release, settleAt() decides between settling and dismissing.
 */
#include "platform/ui/bottom_sheet.h"

#include <QCoroFuture>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora::platform::ui {

namespace {

// The panel of a sheet: rounded top corners and a drag handle.
class SheetPanel : public SurfacePanel {
public:
    explicit SheetPanel(QWidget* parent) : SurfacePanel(parent, 28, 0) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        SurfacePanel::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor handle = palette().color(QPalette::PlaceholderText);
        handle.setAlphaF(0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(handle);
        // A 32 by 4 handle, centred and 16 pixels down, inside the kHandleArea top margin the
        // content layout leaves free.
        p.drawRoundedRect(QRectF(width() / 2.0 - 16, 16, 32, 4), 2, 2);
    }
};

}  // namespace

BottomSheet::BottomSheet(QWidget* context, QWidget* content, SheetExtents extents)
    : ModalOverlay(context), panel_(new SheetPanel(this)), content_(content), extents_(extents),
      fraction_(std::clamp(extents.initial, 0.0, extents.max), this),
      entry_(1, this, std::chrono::milliseconds(250))
{
    setObjectName(QStringLiteral("plenoraBottomSheet"));
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, kHandleArea, 0, 0);
    layout->setSpacing(0);
    if (content_) {
        layout->addWidget(content_);
    }
    panel_->installEventFilter(this);
    connect(&fraction_, &ValueTransition::valueChanged, this, [this] { layoutPanel(); });
    connect(&entry_, &ValueTransition::valueChanged, this, [this](double v) {
        setScrimOpacity(v);
        layoutPanel();
    });
}

QCoro::Task<ModalResult> BottomSheet::show(QWidget* context, QWidget* content, SheetExtents extents)
{
    auto* sheet = new BottomSheet(context, content, extents);
    QFuture<ModalResult> future = sheet->result();
    // With entry_ at 0 and a clear scrim before open(), the first layout puts the panel at the
    // bottom edge, so animateTo(1) slides it up.
    sheet->entry_.setValue(0);
    sheet->setScrimOpacity(0);
    sheet->open();
    sheet->entry_.animateTo(1);
    co_return co_await future;
}

void BottomSheet::done(const QWidget* inside, const QVariant& result)
{
    for (const QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<BottomSheet*>(const_cast<QWidget*>(w))) {
            sheet->finish(result);
            return;
        }
    }
}

std::optional<double> BottomSheet::settleAt(double f, const SheetExtents& e)
{
    // With min 0.25, a release at 0.1 is below 0.125 and dismisses, one at 0.2 settles at 0.25,
    // and one at 0.6 stays.
    if (f < e.min / 2) {
        return std::nullopt;
    }
    return std::clamp(f, e.min, e.max);
}

QRect BottomSheet::panelArea() const
{
    return panel_->geometry();
}

void BottomSheet::layoutPanel()
{
    const int w = std::min(width(), kMaxWidth);
    // For example, height 800, fraction 0.5 and entry 0.5 give h 400 and y 600, so half the panel
    // shows.
    const int h = std::max(0, static_cast<int>(std::lround(height() * fraction_.value())));
    const int y = height() - static_cast<int>(std::lround(h * entry_.value()));
    panel_->setGeometry((width() - w) / 2, y, w, h);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                dragging_ = true;
                dragStartY_ = e->globalPosition().y();
                // Moves are measured from this start point and fraction, not step by step.
                dragStartFraction_ = fraction_.value();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                dragBy(static_cast<QMouseEvent*>(event)->globalPosition().y() - dragStartY_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                dragging_ = false;
                endDrag();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

void BottomSheet::dragBy(double dy)
{
    if (height() <= 0) {
        return;
    }
    // Dragging down lowers the fraction by dy over the height, so height 800, start 0.5 and dy 200
    // give 0.25. The floor is 0, not min, so the panel can be pulled low enough to dismiss.
    const double f = std::clamp(dragStartFraction_ - dy / height(), 0.0, extents_.max);
    fraction_.setValue(f);
    layoutPanel();
}

void BottomSheet::endDrag()
{
    const auto settle = settleAt(fraction_.value(), extents_);
    // Back at its lowest height while a leave check asks; gone once it allows.
    fraction_.animateTo(settle.value_or(extents_.min));
    if (!settle) {
        requestDismiss();
    }
}

}  // namespace plenora::platform::ui
