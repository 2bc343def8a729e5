#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class QAbstractButton;
class QLineEdit;

namespace plenora::platform::ui {

class ModalOverlay;

// One write at a time for the controls that start it (a button, Enter in a field, a chip, a
// check box): a start that comes while the write runs is ignored, so one action stores one
// thing. While the write runs, the controls given to it are disabled and the dialog or sheet
// that holds the owner stays open: a press outside it, Escape or a drag down does not close it.
// A write that fails goes to the failure reporter (the program's tells the user) and everything
// comes back as it was, with what was typed.
class SingleFlight : public QObject {
    Q_OBJECT
public:
    using Work = std::function<QCoro::Task<void>()>;
    using Reporter = std::function<void(std::exception_ptr)>;

    // Belongs to owner; its dialog or sheet, if any, is the one held open.
    explicit SingleFlight(QWidget* owner);

    // Starts the work unless a write is under way; false when it was ignored.
    bool run(const Work& work);
    bool isRunning() const { return running_; }

    // A control disabled while a write runs (enabled again after, unless it was disabled before).
    void addControl(QWidget* control);
    // A click of the button (disabled while a write runs) starts the work.
    void bind(QAbstractButton* button, Work work);
    // Enter in the field starts the work.
    void bind(QLineEdit* field, Work work);

    // Who tells the user that a write failed; set once by the program. Without one a failure
    // goes to the debug log only.
    static void setFailureReporter(Reporter reporter);
    static void reportFailure(std::exception_ptr error);

signals:
    void runningChanged(bool running);
    // The write has completed.
    void succeeded();
    // The write has failed (it has been reported).
    void failed();

private:
    static QCoro::Task<void> drive(QPointer<SingleFlight> self, Work work);
    void land(bool ok);

    QPointer<QWidget> owner_;
    QList<QPointer<QWidget>> controls_;
    QList<QPointer<QWidget>> disabled_;
    QPointer<ModalOverlay> held_;
    bool heldWasDismissible_ = true;
    bool running_ = false;
};

// The submit of a form on a sheet or a dialog: its title field and the button that stores it. A
// click or Enter in the field runs store with the trimmed title, one at a time; a blank title
// stores nothing and leaves the form as it is; once stored, the sheet or dialog that holds the
// form ends with true. The field takes the focus when the form is shown.
class TitleSubmit : public SingleFlight {
    Q_OBJECT
public:
    using Store = std::function<QCoro::Task<void>(QString title)>;

    TitleSubmit(QLineEdit* title, QAbstractButton* button, Store store);

    // What a click does: false when nothing started (a blank title, or a write under way).
    bool submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> title_;
    Store store_;
};

}  // namespace plenora::platform::ui
