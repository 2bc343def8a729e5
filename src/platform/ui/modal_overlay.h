#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QPromise;

namespace plenora::platform::ui {

// The result of a modal view: a value, or none when it was dismissed.
using ModalResult = std::optional<QVariant>;

// A modal layer over a whole window: a dimming scrim that takes every press, with a panel on
// it. A press on the scrim or the Escape key dismisses it (no result); its content ends it with
// a result through finish(). It ends once; the first ending wins, and its result is given to
// whoever awaits result(). It removes itself when it ends, and counts as dismissed when the
// window goes away first.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    ~ModalOverlay() override;

    void open();
    void finish(ModalResult result);
    void dismiss() { finish(std::nullopt); }
    bool isFinished() const { return finished_; }

    QFuture<ModalResult> result() const { return future_; }

    // The modal layer that holds a widget, if any.
    static ModalOverlay* of(const QWidget* inside);

    // Whether a press on the scrim, Escape or (for a sheet) a drag down dismisses it; a layer
    // held open still takes Escape, so that it reaches nothing behind it.
    void setDismissible(bool on) { dismissible_ = on; }
    bool isDismissible() const { return dismissible_; }
    // The user's own dismissal (a press on the scrim, Escape, a sheet dragged down): at once,
    // or once the leave check (when set) allows it. A layer held open ignores it.
    void requestDismiss();
    // Asked before the user's own dismissal; gives whether the layer may go. Ending it through
    // its content, or with finish(), is not asked.
    using LeaveCheck = std::function<QCoro::Task<bool>()>;
    void setLeaveCheck(LeaveCheck check) { leaveCheck_ = std::move(check); }

    // Whether what the layer shows would be lost if it went now. By default: one of its text
    // fields holds other text than when the layer opened (a field made later: any text).
    bool hasUnsavedWork() const;
    // Replaces the default (a content that fills its fields later, from what is stored).
    void setUnsavedCheck(std::function<bool()> check) { unsavedCheck_ = std::move(check); }

    // How much of the scrim shows (0 to 1), for the entrance.
    double scrimOpacity() const { return scrimOpacity_; }

signals:
    void finished(const QVariant& value, bool dismissed);

protected:
    explicit ModalOverlay(QWidget* context);

    // The area of the panel; presses outside it are presses on the scrim.
    virtual QRect panelArea() const = 0;
    // Lays the panel out for the overlay's current size.
    virtual void layoutPanel() = 0;
    void setScrimOpacity(double o);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QWidget> window_;
    std::unique_ptr<QPromise<ModalResult>> promise_;
    QFuture<ModalResult> future_;
    QCoro::Task<void> dismissIfAllowed();

    QPointer<QWidget> previousFocus_;
    LeaveCheck leaveCheck_;
    std::function<bool()> unsavedCheck_;
    QHash<const QWidget*, QString> openedWith_;
    bool askingToLeave_ = false;
    bool finished_ = false;
    bool dismissible_ = true;
    double scrimOpacity_ = 1;
};

// A surface with rounded corners that a modal layer shows its content on.
class SurfacePanel : public QWidget {
public:
    explicit SurfacePanel(QWidget* parent, double topRadius, double bottomRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double top_;
    double bottom_;
};

}  // namespace plenora::platform::ui
