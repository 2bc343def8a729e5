#pragma once

#include "platform/ui/modal_overlay.h"
#include "platform/ui/value_transition.h"

#include <QCoroTask>

namespace plenora::platform::ui {

// The heights a sheet may take, as fractions of the height available to it.
struct SheetExtents {
    double initial = 0.5;
    double min = 0.25;
    double max = 1.0;
};

// A modal sheet that rises from the bottom of the window holding a content view. The user
// drags it by its handle (or any part of it that does not take presses itself) between the
// minimum and maximum heights; released lower than half the minimum it is dismissed, released
// between that and the minimum it returns to the minimum. A press above it, or Escape,
// dismisses it. The content ends it with a result through done().
class BottomSheet : public ModalOverlay {
    Q_OBJECT
public:
    // Creates the sheet over the window of `context` (it owns `content`). Call open().
    BottomSheet(QWidget* context, QWidget* content, SheetExtents extents = {});

    // Opens a sheet and gives its result when it ends (none when dismissed).
    static QCoro::Task<ModalResult> show(QWidget* context, QWidget* content, SheetExtents extents = {});

    // Ends the sheet that holds `inside` with a result (no effect outside a sheet).
    static void done(const QWidget* inside, const QVariant& result = {});

    double fraction() const { return fraction_.value(); }
    const SheetExtents& extents() const { return extents_; }
    QWidget* panel() const { return panel_; }
    QWidget* content() const { return content_; }
    bool isSettled() const { return !fraction_.isRunning() && !entry_.isRunning(); }

    // What a release at fraction f does: the fraction to settle at, or none to dismiss.
    static std::optional<double> settleAt(double f, const SheetExtents& e);

    static constexpr int kMaxWidth = 640;
    static constexpr int kHandleArea = 36;

protected:
    QRect panelArea() const override;
    void layoutPanel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dragBy(double dy);
    void endDrag();

    QWidget* panel_;
    QWidget* content_;
    SheetExtents extents_;
    ValueTransition fraction_;
    ValueTransition entry_;
    bool dragging_ = false;
    double dragStartY_ = 0;
    double dragStartFraction_ = 0;
};

}  // namespace plenora::platform::ui
