/*
 * AuthSubmit runs one operation at a time on top of SingleFlight. The operation yields an optional
 * failure text; ask stores it, and the success handler passes it on to done. AuthRequestForm
 * builds on that: send clears the last error and starts the request. Its done callback records the
 * error or the success, and refresh, which also follows runningChanged, shows the form or the
 * success view, the error box and the button's spinner.
 */
#include "features/auth/auth_submit.h"

#include "core/theme/themed_label.h"
#include "features/auth/auth_primary_button.h"

namespace plenora {

AuthSubmit::AuthSubmit(QWidget* page) : SingleFlight(page)
{
    // This runs only when SingleFlight signals success, by which time ask has already stored
    // answer_.
    connect(this, &SingleFlight::succeeded, this, [this] {
        if (done_) {
            done_(answer_);
        }
    });
}

bool AuthSubmit::start(Operation operation, Done done)
{
    if (isRunning()) {
        return false;
    }
    done_ = std::move(done);
    // Clearing the old answer keeps the result of an earlier run from reaching the new callback.
    answer_.reset();
    // The guarded pointer lets the coroutine, which may resume after the page has deleted this
    // object, write the answer only while the object still exists.
    return run([self = QPointer<AuthSubmit>(this), operation = std::move(operation)] { return ask(self, operation); });
}

QCoro::Task<void> AuthSubmit::ask(QPointer<AuthSubmit> self, Operation operation)
{
    QCoro::Task<std::optional<QString>> asked = operation();
    std::optional<QString> answer = co_await std::move(asked);
    if (self) {
        self->answer_ = std::move(answer);
    }
}

AuthRequestForm::AuthRequestForm(QWidget* page, QWidget* form, QWidget* errorBox, ThemedLabel* errorLabel,
                                 AuthPrimaryButton* button, QWidget* successView)
    : AuthSubmit(page), form_(form), errorBox_(errorBox), errorLabel_(errorLabel), button_(button),
      successView_(successView)
{
    connect(this, &SingleFlight::runningChanged, this, &AuthRequestForm::refresh);
    refresh();
}

void AuthRequestForm::send(Operation operation)
{
    if (isRunning() || succeeded_) {
        return;
    }
    error_.reset();
    start(std::move(operation), [this](const std::optional<QString>& answer) {
        error_ = answer;
        // No failure text means success. From then on send ignores every call and the form stays
        // hidden.
        succeeded_ = !answer;
        refresh();
    });
}

void AuthRequestForm::refresh()
{
    // The form and the success view swap places, so exactly one of them shows.
    form_->setVisible(!succeeded_);
    successView_->setVisible(succeeded_);
    errorLabel_->setText(error_.value_or(QString()));
    errorBox_->setVisible(error_.has_value());
    button_->setLoading(isRunning());
}

}  // namespace plenora
