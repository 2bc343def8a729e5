/*
 * Runs one asynchronous write at a time for a form. run() refuses while a write is running;
 * otherwise it disables the registered controls that are enabled, holds any enclosing modal layer
 * open, and starts drive(). drive() awaits the work, reports any failure, then calls land() to
 * restore the controls and emit success or failure. TitleSubmit ties a title field and a button to
 * a store call with the trimmed text, finishes its modal with true on success, and puts the focus
 * back on the field after it shows.
 */
#include "platform/ui/single_flight.h"

#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/ui/modal_overlay.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace plenora::platform::ui {

namespace {

SingleFlight::Reporter& reporter()
{
    // A single reporter is shared by every SingleFlight, and setting it replaces it for all of
    // them.
    static SingleFlight::Reporter r;
    return r;
}

}  // namespace

SingleFlight::SingleFlight(QWidget* owner) : QObject(owner), owner_(owner) {}

void SingleFlight::setFailureReporter(Reporter r) { reporter() = std::move(r); }

void SingleFlight::reportFailure(std::exception_ptr error)
{
    if (const Reporter& r = reporter()) {
        r(error);
    } else {
        debugLog(QStringLiteral("A write failed: ") + failureText(error));
    }
}

void SingleFlight::addControl(QWidget* control)
{
    if (control) {
        controls_.append(control);
    }
}

void SingleFlight::bind(QAbstractButton* button, Work work)
{
    addControl(button);
    connect(button, &QAbstractButton::clicked, this, [this, work = std::move(work)] { run(work); });
}

void SingleFlight::bind(QLineEdit* field, Work work)
{
    // The field is not added as a control, so it stays enabled during a run; the running check
    // still blocks a second run.
    connect(field, &QLineEdit::returnPressed, this, [this, work = std::move(work)] { run(work); });
}

bool SingleFlight::run(const Work& work)
{
    // A second trigger while a write runs, or empty work, is ignored and returns false.
    if (running_ || !work) {
        return false;
    }
    running_ = true;
    for (const QPointer<QWidget>& c : controls_) {
        // Only controls enabled at this moment are recorded, so land() does not enable one that
        // was disabled beforehand.
        if (c && c->isEnabled()) {
            c->setEnabled(false);
            disabled_.append(c);
        }
    }
    // The layer's dismissibility is saved and switched off, so the user cannot dismiss it
    // mid-write.
    if (ModalOverlay* modal = ModalOverlay::of(owner_)) {
        held_ = modal;
        heldWasDismissible_ = modal->isDismissible();
        modal->setDismissible(false);
    }
    emit runningChanged(true);
    // The coroutine is not awaited. The guarded pointer lets it tell afterwards whether this
    // object survived.
    drive(QPointer<SingleFlight>(this), work);
    return true;
}

QCoro::Task<void> SingleFlight::drive(QPointer<SingleFlight> self, Work work)
{
    std::exception_ptr error;
    try {
        // Exceptions thrown by work() itself and those raised while awaiting it both end up in
        // error.
        QCoro::Task<void> task = work();
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Said even when the form has gone meanwhile: the user pressed and must know.
        reportFailure(error);
    }
    // If this object was deleted with its owner during the await, nothing is restored and no
    // signal is emitted.
    if (self) {
        self->land(!error);
    }
}

void SingleFlight::land(bool ok)
{
    running_ = false;
    for (const QPointer<QWidget>& c : std::as_const(disabled_)) {
        if (c) {
            c->setEnabled(true);
        }
    }
    disabled_.clear();
    // The saved dismissibility is restored only while the held layer still exists.
    if (held_) {
        held_->setDismissible(heldWasDismissible_);
    }
    held_.clear();
    emit runningChanged(false);
    if (ok) {
        emit succeeded();
    } else {
        emit failed();
    }
}

// --- TitleSubmit -------------------------------------------------------------------------------

TitleSubmit::TitleSubmit(QLineEdit* title, QAbstractButton* button, Store store)
    : SingleFlight(title), title_(title), store_(std::move(store))
{
    // Only the button is registered as a control, so it is the one disabled during a run.
    addControl(button);
    connect(button, &QAbstractButton::clicked, this, [this] { submit(); });
    connect(title, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(this, &SingleFlight::succeeded, this, [this] {
        if (ModalOverlay* modal = ModalOverlay::of(title_)) {
            modal->finish(QVariant(true));
        }
    });
    title->installEventFilter(this);
}

bool TitleSubmit::submit()
{
    // A missing field or a whitespace-only title gives empty text, so nothing runs and submit()
    // returns false.
    const QString text = title_ ? title_->text().trimmed() : QString();
    if (text.isEmpty()) {
        return false;
    }
    // The store and the text are captured by value, so the work does not depend on this object.
    return run([store = store_, text] { return store(text); });
}

bool TitleSubmit::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the field still sends events (its focus leaving) while it is being
    // destroyed, when the guarded pointer may no longer be read as a line edit.
    if (event->type() == QEvent::Show && watched == title_) {
        // After the sheet or dialog has taken the focus for itself.
        QTimer::singleShot(0, title_, [t = title_] {
            if (t) {
                t->setFocus();
            }
        });
    }
    // The filter never consumes the event; it only watches for Show.
    return SingleFlight::eventFilter(watched, event);
}

}  // namespace plenora::platform::ui
